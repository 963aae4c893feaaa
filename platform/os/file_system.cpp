/*
 * Carries out operations on files and directories by name with POSIX calls. A caller's path
 * becomes a native one through NativePath first, and a failing errno comes back as an Error from
 * Check or CheckPath. Operations that change names first ask InjectedFault, then, for a regular
 * file, take a hold through File, so that a holder elsewhere gives kSharingViolation instead of
 * losing its file. Replacement splits the replacing of a file into two steps: Prepare writes and
 * syncs a hidden sibling, and Place renames it over the old name. Between the two, the hidden name
 * is the state that tells whether there is anything to place or to remove.
 */
#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/os/fault.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"

namespace tarnel::os {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

// Keeps everybody from a regular file while its name changes. Other things cannot be held.
Error HoldForNameChange(std::string_view path, const std::string& native, File& hold) {
  // lstat sees a symbolic link itself, so a link is renamed or removed without any hold on its
  // target.
  struct stat status {};
  TARNEL_TRY(CheckPath(::lstat(native.c_str(), &status), native));
  // Success with `hold` still closed: callers tell the two cases apart by hold.IsOpen().
  if (!S_ISREG(status.st_mode)) return Error::kNone;
  return hold.Open(path, Access::kRead, Share::kExclusive);
}

// Fills the hidden file `name` for `path`. The faults are asked with the caller's path, so that a
// test can make the writing of that file fail.
Error Fill(std::string_view path, const std::string& name, std::span<const std::byte> content) {
  TARNEL_TRY(InjectedFault(Operation::kWrite, path));
  File file;
  TARNEL_TRY(file.Open(name, Access::kWrite, Share::kExclusive));
  TARNEL_TRY(file.Write(content));
  TARNEL_TRY(InjectedFault(Operation::kSync, path));
  // The content must be on the disk before Place renames the file; otherwise a power cut could
  // leave the name with a file whose data never arrived.
  TARNEL_TRY(file.Sync());
  // Closed by hand because the destructor could not report a failure.
  return file.Close();
}

// Makes the directories of `native` from the first that is missing on.
Error MakeDirectoriesDown(std::string native) {
  while (native.size() > 1 && native.ends_with('/')) native.pop_back();
  // Tries the deepest directory first and climbs only on kPathNotFound. With only /a present,
  // /a/b/c fails, the recursion makes /a/b, and the second attempt makes /a/b/c. The recursion
  // ends where ParentOf gives nothing shorter.
  Error error = MakeSharedDirectory(native);
  if (const std::string parent = ParentOf(native);
      error == Error::kPathNotFound && parent.size() < native.size()) {
    TARNEL_TRY(MakeDirectoriesDown(parent));
    error = MakeSharedDirectory(native);
  }
  struct stat found {};
  // A name that is already there is a success only if it is a directory. stat follows links, so a
  // link to a directory will do, while a plain file keeps kFileExists.
  if (error == Error::kFileExists && ::stat(native.c_str(), &found) == 0 &&
      S_ISDIR(found.st_mode)) {
    return Error::kNone;
  }
  return error;
}

}  // namespace

Error GetStatus(std::string_view path, FileStatus& status) {
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  struct stat found {};
  // Follows symbolic links, so a link gives the status of its target, and a link to nothing fails.
  TARNEL_TRY(CheckPath(::stat(native.c_str(), &found), native));
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2'000'000'005. The mask drops the
  // set-id and sticky bits from the permissions.
  status = {.size = static_cast<uint64_t>(found.st_size),
            .modified = found.st_mtim.tv_sec * kNanosecondsPerSecond + found.st_mtim.tv_nsec,
            .permissions = found.st_mode & ACCESSPERMS,
            .isDirectory = S_ISDIR(found.st_mode)};
  return Error::kNone;
}

Error SetStatus(std::string_view path, const FileStatus& status) {
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  // The first entry is the access time, which stays as it is.
  const timespec times[] = {
      {0, UTIME_OMIT},
      {status.modified / kNanosecondsPerSecond, status.modified % kNanosecondsPerSecond}};
  TARNEL_TRY(CheckPath(::utimensat(AT_FDCWD, native.c_str(), times, 0), native));
  // Only the owner's write bit decides. A status of 0644 changes nothing, even for a file that is
  // read-only now; one of 0444 turns a file of 0664 into 0444.
  if ((status.permissions & S_IWUSR) != 0) return Error::kNone;
  struct stat found {};
  TARNEL_TRY(Check(::stat(native.c_str(), &found)));
  return Check(::chmod(native.c_str(), found.st_mode & ALLPERMS & ~(S_IWUSR | S_IWGRP | S_IWOTH)));
}

bool Exists(std::string_view path) {
  // Any failure counts as absence, also a directory on the way that this user may not search.
  FileStatus status;
  return GetStatus(path, status) == Error::kNone;
}

bool IsDirectory(std::string_view path) {
  FileStatus status;
  return GetStatus(path, status) == Error::kNone && status.isDirectory;
}

bool IsSymbolicLink(std::string_view path) {
  struct stat status {};
  return ::lstat(NativePath(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

Error CheckWritable(std::string_view path) {
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  // AT_EACCESS asks for the effective user and group, which are those that an open is judged by;
  // without it the real ones would count.
  return CheckPath(::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS), native);
}

Error ReadFile(std::string_view path, std::string& content) {
  File file;
  // Denies nobody, but still fails with kSharingViolation while somebody holds the file
  // exclusively.
  TARNEL_TRY(file.Open(path, Access::kRead, Share::kDenyNone));
  TARNEL_TRY(file.ReadToEnd(content));
  return file.Close();
}

Error Replacement::Prepare(std::string_view path, std::span<const std::byte> content) {
  // Must come before hiddenName_ is overwritten, or the earlier hidden file would stay on the disk
  // with nobody to remove it.
  Drop();
  // A symbolic link stays, and what it points to is replaced.
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  std::error_code missing;
  // Fails for a file that does not exist yet, and then the name is used as given. The sibling is
  // made beside the link's target, because rename works only within one file system.
  if (const auto target = std::filesystem::canonical(native, missing); !missing) native = target;

  Descriptor created;
  std::string hiddenName;
  TARNEL_TRY(CreateSibling(native, created, hiddenName));
  // Until Fill has succeeded the members know nothing of the hidden file, so Drop could not remove
  // it and it goes here.
  if (const Error error = Fill(path, hiddenName, content); error != Error::kNone) {
    ::unlink(hiddenName.c_str());
    return error;
  }
  path_ = path;
  native_ = std::move(native);
  hiddenName_ = std::move(hiddenName);
  // Stays open because Place sets the owner and permissions through it.
  created_ = std::move(created);
  return Error::kNone;
}

Error Replacement::Place() {
  if (!IsPrepared()) return Error::kNone;
  // Declared outside the block so that the hold lasts beyond the rename.
  File old;
  if (struct stat status{}; ::stat(native_.c_str(), &status) == 0) {
    // Keeps writers off the old file; those who only read it finish undisturbed.
    TARNEL_TRY(old.Open(path_, Access::kWrite, Share::kDenyWrite));
    // Comes before the rename, so the name never shows the new content with the wrong rights.
    TARNEL_TRY(TakeRightsOf(created_, status));
  }
  TARNEL_TRY(InjectedFault(Operation::kRename, path_));
  TARNEL_TRY(Check(std::rename(hiddenName_.c_str(), native_.c_str())));
  // Marks the content as placed: Drop then has nothing to unlink, and another Place does nothing.
  hiddenName_.clear();
  created_ = {};
  return Error::kNone;
}

void Replacement::Drop() {
  if (IsPrepared()) ::unlink(hiddenName_.c_str());
  hiddenName_.clear();
  created_ = {};
}

Error ReplaceFile(std::string_view path, std::span<const std::byte> content) {
  Replacement replacement;
  TARNEL_TRY(replacement.Prepare(path, content));
  // If this fails, the destructor of `replacement` removes the hidden file.
  return replacement.Place();
}

Error Remove(std::string_view path) {
  bool removed = false;
  return RemoveIf(
      path, [](File&) { return true; }, removed);
}

Error RemoveIf(std::string_view path, const std::function<bool(File&)>& stillToGo, bool& removed) {
  removed = false;
  TARNEL_TRY(InjectedFault(Operation::kRemove, path));
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  File hold;
  TARNEL_TRY(HoldForNameChange(path, native, hold));
  // A symbolic link has no hold, so `stillToGo` is not asked and the link goes at once.
  if (hold.IsOpen() && !stillToGo(hold)) return Error::kNone;
  TARNEL_TRY(Check(::unlink(native.c_str())));
  removed = true;
  return Error::kNone;
}

Error Rename(std::string_view from, std::string_view to) {
  TARNEL_TRY(InjectedFault(Operation::kRename, from));
  std::string source;
  std::string target;
  TARNEL_TRY(NativePath(from, source));
  TARNEL_TRY(NativePath(to, target));
  File hold;
  TARNEL_TRY(HoldForNameChange(from, source, hold));
  // `hold` still covers the source here. The source was found a moment ago, so a missing directory
  // is looked for on the target's side.
  const Error error = CheckPath(RenameWithoutReplacing(source, target), target);
  return error == Error::kFileExists ? Error::kAccessDenied : error;
}

Error ExchangeDirectories(std::string_view first, std::string_view second) {
  TARNEL_TRY(InjectedFault(Operation::kRename, first));
  TARNEL_TRY(InjectedFault(Operation::kRename, second));
  std::string one;
  std::string other;
  TARNEL_TRY(NativePath(first, one));
  TARNEL_TRY(NativePath(second, other));
  if (::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0) {
    return Error::kNone;
  }
  // EINVAL is the answer of a file system that knows no exchange.
  return errno == EINVAL ? Error::kInvalidFunction : CheckPath(-1, one);
}

Error MakeDirectory(std::string_view path) {
  TARNEL_TRY(InjectedFault(Operation::kMakeDirectory, path));
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  return MakeSharedDirectory(native);
}

Error MakeDirectories(std::string_view path) {
  // Asked once, with the full path, and not again for each parent that is made.
  TARNEL_TRY(InjectedFault(Operation::kMakeDirectory, path));
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  return MakeDirectoriesDown(std::move(native));
}

Error RemoveDirectory(std::string_view path) {
  TARNEL_TRY(InjectedFault(Operation::kRemove, path));
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  return CheckPath(::rmdir(native.c_str()), native);
}

Error SyncDirectory(std::string_view path) {
  TARNEL_TRY(InjectedFault(Operation::kSync, path));
  std::string native;
  TARNEL_TRY(NativePath(path, native));
  // O_DIRECTORY makes the open fail for anything but a directory.
  const Descriptor directory(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  TARNEL_TRY(CheckPath(directory.get(), native));
  return Check(::fsync(directory.get()));
}

}  // namespace tarnel::os
