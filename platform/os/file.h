// Open files, with sharing modes that hold between processes and within one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/bytes.h"
#include "platform/os/descriptor.h"
#include "platform/os/error.h"
#include "platform/os/fault.h"

namespace tarnel::os {

enum class Access { kRead, kWrite, kReadWrite };

// What other opens of the file may do while this one lasts. An open that a present holder denies,
// or that would deny a present holder its access, fails at once with kSharingViolation.
enum class Share {
  kDenyNone,
  kDenyWrite,
  kExclusive,  // Needs the permission to write the file, whatever the access.
};

// A file that an open creates is never visible before it is held.
enum class Disposition {
  kOpenExisting,
  kOpenOrCreate,   // An existing file keeps its content.
  kCreateNew,      // An existing file gives kFileExists.
  kCreateAlways,   // An existing file is emptied, unless anybody holds it.
  kCreateUnnamed,  // A new file beside the path, which takes its name only at TakeName.
};

// The hold on the file ends with Close, the destructor or the process. Every operation on a file
// that is not open gives kInvalidHandle.
class File {
 public:
  // Closes what was open. A failure leaves this object closed and the file as it was.
  Error Open(std::string_view path, Access access, Share share,
             Disposition disposition = Disposition::kOpenExisting);

  // The file is closed afterwards, whatever the result. Closing a closed file is no failure.
  Error Close();

  bool IsOpen() const { return descriptor_.valid(); }

  // Reads at the position and advances it. `count` is less than the buffer's size only at the end.
  Error Read(std::span<std::byte> buffer, size_t& count);

  // As Read, but a buffer that cannot be filled gives kEndOfFile.
  Error ReadExactly(std::span<std::byte> buffer);

  // Replaces `content` by everything from the position on.
  Error ReadToEnd(std::string& content);

  // Writes at the position and advances it. A failure may leave a part of the data written.
  Error Write(std::span<const std::byte> data);

  // The position belongs to this object, so moving it cannot fail. It may lie behind the end.
  void Seek(uint64_t position) { position_ = position; }
  uint64_t Position() const { return position_; }

  Error GetLength(uint64_t& length) const;
  Error SetLength(uint64_t length);

  // The length that the file had once it was held, at no cost.
  uint64_t LengthAtOpen() const { return lengthAtOpen_; }

  // Returns when what was written is on the disk.
  Error Sync();

  // Gives a file opened kCreateUnnamed its path's name, in one step: whoever looks there, and the
  // disk after a power cut, finds what the name had before or this file with all that was written
  // and synced before the call, never a part of it. A file of the name is replaced, unless anybody
  // holds it (kSharingViolation). The name is on the disk once its directory is synced. A failure
  // leaves the file unnamed, and a file that is closed unnamed is removed.
  Error TakeName();

 private:
  // The name of a file that has not taken its own yet. The file goes with it.
  class HiddenName {
   public:
    HiddenName() = default;
    explicit HiddenName(std::string native) : native_(std::move(native)) {}
    HiddenName(HiddenName&& other) noexcept : native_(std::exchange(other.native_, {})) {}
    HiddenName& operator=(HiddenName&& other) noexcept;
    ~HiddenName() { Remove(); }

    const std::string& native() const { return native_; }
    bool empty() const { return native_.empty(); }
    void Remove();
    // Once the file has taken its own name.
    void Forget() { native_.clear(); }

   private:
    std::string native_;
  };

  Error OpenExisting(Share share);
  Error OpenEmptied(Share share);
  Error CreateNew(Share share);
  Error CreateUnnamed(Share share);
  Error CreateHeld(Share share, Descriptor& file, std::string& native, std::string& hiddenName);
  Error Admit(Operation operation) const;

  Descriptor descriptor_;
  HiddenName hiddenName_;
  std::string unnamedTarget_;  // The native name that TakeName gives it.
  std::string path_;
  Access access_ = Access::kRead;
  uint64_t position_ = 0;
  uint64_t lengthAtOpen_ = 0;
};

}  // namespace tarnel::os
