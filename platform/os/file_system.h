// Files and directories by name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/descriptor.h"
#include "platform/os/error.h"
#include "platform/os/file.h"

namespace tarnel::os {

struct FileStatus {
  uint64_t size = 0;
  int64_t modified = 0;  // Nanoseconds since 1970.
  uint32_t permissions = 0;
  bool isDirectory = false;
};

Error GetStatus(std::string_view path, FileStatus& status);

// Gives the file the modification time of `status`. The file keeps its permissions, but loses
// every right to write it when `status` gives its owner none: it is read-only.
Error SetStatus(std::string_view path, const FileStatus& status);

bool Exists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsSymbolicLink(std::string_view path);

// Fails as an open for writing would, but for the sharing modes: it takes no hold.
Error CheckWritable(std::string_view path);

// Reads the whole file, denying nobody.
Error ReadFile(std::string_view path, std::string& content);

// Gives `path` the content in one step: a reader meets the old file or the new, and a failure
// leaves the old. An existing file keeps its permissions and, as far as this user can give them,
// its owner and group; one whose holder writes it or denies writers gives kSharingViolation.
Error ReplaceFile(std::string_view path, std::span<const std::byte> content);

// New content for a file, written whole and flushed to the disk beside it under a hidden name, that
// takes the file's place only when told to. Until then the file keeps what it had, and so it does
// when the replacement is dropped: destroying it removes what it prepared and did not place.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { Drop(); }

  // Drops what was prepared before. A failure leaves nothing prepared and nothing beside the file.
  Error Prepare(std::string_view path, std::span<const std::byte> content);

  // Gives the file the prepared content in one step, as ReplaceFile does. A failure leaves the file
  // as it was and the content prepared, to be placed again. Without prepared content there is
  // nothing to do.
  Error Place();

  bool IsPrepared() const { return !hiddenName_.empty(); }

 private:
  void Drop();

  std::string path_;
  std::string native_;
  std::string hiddenName_;
  Descriptor created_;
};

// Removes a file or a symbolic link. A file that is held gives kSharingViolation.
Error Remove(std::string_view path);

// The same, but a file goes only when `stillToGo` says so. It is asked while the file is held for
// the removal, so nobody can change the file between the answer and the removal. `removed` tells
// whether the name is gone.
Error RemoveIf(std::string_view path, const std::function<bool(File&)>& stillToGo, bool& removed);

// Renames a file or a directory. An existing target gives kAccessDenied, a file that is held
// kSharingViolation.
Error Rename(std::string_view from, std::string_view to);

// Gives two directories each other's names in one step. A file system that cannot do that gives
// kInvalidFunction, and changes nothing.
Error ExchangeDirectories(std::string_view first, std::string_view second);

// Makes one directory; an existing name gives kFileExists. What this layer makes, files and
// directories, takes the write rights of the directory that it is made in (see posix.h).
Error MakeDirectory(std::string_view path);

// Makes the directory and those above it, as far as they are missing, as MakeDirectory does.
Error MakeDirectories(std::string_view path);

// Removes an empty directory.
Error RemoveDirectory(std::string_view path);

// Returns when the names in the directory, as they are now, are on the disk.
Error SyncDirectory(std::string_view path);

}  // namespace tarnel::os
