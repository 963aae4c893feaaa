// Open files, with sharing modes that hold between processes and within one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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
  kOpenOrCreate,  // An existing file keeps its content.
  kCreateNew,     // An existing file gives kFileExists.
  kCreateAlways,  // An existing file is emptied, unless anybody holds it.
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

 private:
  Error OpenExisting(Share share);
  Error OpenEmptied(Share share);
  Error CreateNew(Share share);
  Error Admit(Operation operation) const;

  Descriptor descriptor_;
  std::string path_;
  Access access_ = Access::kRead;
  uint64_t position_ = 0;
  uint64_t lengthAtOpen_ = 0;
};

}  // namespace tarnel::os
