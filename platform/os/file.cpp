#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>

#include "platform/os/path.h"
#include "platform/os/posix.h"

namespace tarnel::os {
namespace {

// A hold is one open-file-description lock, far behind any content, so taking it is atomic and it
// ends with the descriptor. The first byte of the region says "somebody is here"; each writer that
// admits other writers has one of the remaining bytes to itself.
//
//                       first byte    the writers' bytes
//   read,  deny none    shared
//   read,  deny write   shared        all, shared
//   write, deny none                  its own, exclusive
//   write, deny write                 all, exclusive
//   exclusive           exclusive     all, exclusive
constexpr off_t kPresenceByte = off_t{1} << 62;
constexpr off_t kWriterBytes = kPresenceByte + 1;
constexpr off_t kToTheEnd = 0;

struct LockRange {
  short type;
  off_t start;
  off_t length;
};

LockRange RangeFor(const Descriptor& file, Access access, Share share) {
  if (share == Share::kExclusive) return {F_WRLCK, kPresenceByte, kToTheEnd};
  if (access == Access::kRead) {
    return {F_RDLCK, kPresenceByte, share == Share::kDenyWrite ? kToTheEnd : 1};
  }
  if (share == Share::kDenyWrite) return {F_WRLCK, kWriterBytes, kToTheEnd};
  return {F_WRLCK, kWriterBytes + (off_t{::getpid()} << 32 | file.get()), 1};
}

Error SetLock(const Descriptor& file, LockRange range) {
  struct flock lock {};
  lock.l_type = range.type;
  lock.l_start = range.start;
  lock.l_len = range.length;
  if (::fcntl(file.get(), F_OFD_SETLK, &lock) == 0) return Error::kNone;
  return errno == EAGAIN || errno == EACCES ? Error::kSharingViolation : ErrorFromErrno(errno);
}

// Turns an exclusive hold into the one asked for, without a moment in which the file is unheld.
Error Relax(const Descriptor& file, LockRange kept) {
  TARNEL_TRY(SetLock(file, kept));
  if (kept.start > kPresenceByte) {
    TARNEL_TRY(SetLock(file, {F_UNLCK, kPresenceByte, kept.start - kPresenceByte}));
  }
  if (kept.length == kToTheEnd) return Error::kNone;
  return SetLock(file, {F_UNLCK, kept.start + kept.length, kToTheEnd});
}

// Tries the path as it is spelled first, which spares a search of its directories.
Error OpenByName(std::string_view path, int flags, Descriptor& file, std::string& native) {
  // O_NONBLOCK keeps a FIFO from stalling the open, and means nothing for a regular file.
  flags |= O_CLOEXEC | O_NONBLOCK;
  native = LiteralNativePath(path);
  int number = ::open(native.c_str(), flags);
  if (number < 0) {
    if (errno != ENOENT) return ErrorFromErrno(errno);
    TARNEL_TRY(NativePath(path, native));
    number = ::open(native.c_str(), flags);
    TARNEL_TRY(CheckPath(number, native));
  }
  file = Descriptor(number);
  return Error::kNone;
}

bool IsNameOf(const std::string& native, const struct stat& file) {
  struct stat named {};
  return ::stat(native.c_str(), &named) == 0 && named.st_dev == file.st_dev &&
         named.st_ino == file.st_ino;
}

}  // namespace

File::HiddenName& File::HiddenName::operator=(HiddenName&& other) noexcept {
  Remove();
  native_ = std::exchange(other.native_, {});
  return *this;
}

void File::HiddenName::Remove() {
  if (!native_.empty()) ::unlink(native_.c_str());
  native_.clear();
}

Error File::Open(std::string_view path, Access access, Share share, Disposition disposition) {
  descriptor_ = {};
  hiddenName_.Remove();
  path_ = path;
  access_ = access;
  position_ = 0;
  lengthAtOpen_ = 0;
  TARNEL_TRY(InjectedFault(Operation::kOpen, path_));

  if (disposition == Disposition::kOpenExisting) return OpenExisting(share);
  if (disposition == Disposition::kCreateNew) return CreateNew(share);
  if (disposition == Disposition::kCreateUnnamed) return CreateUnnamed(share);

  // Another program may create the file between the two steps, and remove it again. The bound is
  // for a symbolic link to nothing, which can be neither opened nor created.
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    const Error opened =
        disposition == Disposition::kCreateAlways ? OpenEmptied(share) : OpenExisting(share);
    if (opened != Error::kFileNotFound) return opened;
    const Error created = CreateNew(share);
    if (created != Error::kFileExists) return created;
  }
  return Error::kAccessDenied;
}

Error File::OpenExisting(Share share) {
  const bool readOnly = access_ == Access::kRead && share != Share::kExclusive;
  Descriptor file;
  std::string native;
  struct stat status {};
  // Between the open and the hold the file may be removed, replaced or renamed. A reader can do no
  // harm to one that was only renamed, and is spared the second look at the name.
  do {
    TARNEL_TRY(OpenByName(path_, readOnly ? O_RDONLY : O_RDWR, file, native));
    TARNEL_TRY(SetLock(file, RangeFor(file, access_, share)));
    TARNEL_TRY(Check(::fstat(file.get(), &status)));
    if (!S_ISREG(status.st_mode)) return Error::kAccessDenied;
  } while ((!readOnly || status.st_nlink == 0) && !IsNameOf(native, status));
  descriptor_ = std::move(file);
  lengthAtOpen_ = static_cast<uint64_t>(status.st_size);
  return Error::kNone;
}

// The file is held before anybody can meet it. One look through its directory finds the name in
// another case, and what programs left there.
Error File::CreateHeld(Share share, Descriptor& file, std::string& native,
                       std::string& hiddenName) {
  native = NativePath(DirectoryPart(path_));
  const DirectoryLook look = LookThrough(native, FileName(path_));
  if (!native.empty() && !native.ends_with('/')) native += '/';
  native += look.match.value_or(std::string(FileName(path_)));
  TARNEL_TRY(CreateSibling(native, look, file, hiddenName));
  const Error error = SetLock(file, RangeFor(file, access_, share));
  if (error != Error::kNone) ::unlink(hiddenName.c_str());
  return error;
}

Error File::CreateNew(Share share) {
  Descriptor file;
  std::string native;
  std::string hiddenName;
  TARNEL_TRY(CreateHeld(share, file, native, hiddenName));
  const Error error = Check(RenameWithoutReplacing(hiddenName, native));
  if (error == Error::kNone) {
    descriptor_ = std::move(file);
  } else {
    ::unlink(hiddenName.c_str());
  }
  return error;
}

Error File::CreateUnnamed(Share share) {
  Descriptor file;
  std::string hiddenName;
  TARNEL_TRY(CreateHeld(share, file, unnamedTarget_, hiddenName));
  descriptor_ = std::move(file);
  hiddenName_ = HiddenName(std::move(hiddenName));
  return Error::kNone;
}

Error File::TakeName() {
  if (!IsOpen() || hiddenName_.empty()) return Error::kInvalidHandle;
  TARNEL_TRY(InjectedFault(Operation::kRename, path_, descriptor_.get()));
  // Another program may make the name between the two steps, and remove it again.
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    if (RenameWithoutReplacing(hiddenName_.native(), unnamedTarget_) == 0) {
      hiddenName_.Forget();
      return Error::kNone;
    }
    if (errno != EEXIST) return ErrorFromErrno(errno);
    File replaced;
    const Error held = replaced.Open(unnamedTarget_, Access::kRead, Share::kExclusive);
    if (held == Error::kFileNotFound) continue;
    TARNEL_TRY(held);
    TARNEL_TRY(Check(::rename(hiddenName_.native().c_str(), unnamedTarget_.c_str())));
    hiddenName_.Forget();
    return Error::kNone;
  }
  return Error::kAccessDenied;
}

Error File::OpenEmptied(Share share) {
  TARNEL_TRY(OpenExisting(Share::kExclusive));
  Descriptor file = std::move(descriptor_);
  TARNEL_TRY(Check(::ftruncate(file.get(), 0)));
  TARNEL_TRY(Relax(file, RangeFor(file, access_, share)));
  descriptor_ = std::move(file);
  lengthAtOpen_ = 0;
  return Error::kNone;
}

Error File::Close() {
  if (!IsOpen()) return Error::kNone;
  const Error injected = InjectedFault(Operation::kClose, path_, descriptor_.get());
  hiddenName_.Remove();
  const Error closed = Check(::close(descriptor_.Release()));
  return injected != Error::kNone ? injected : closed;
}

Error File::Admit(Operation operation) const {
  if (!IsOpen()) return Error::kInvalidHandle;
  if (access_ == (operation == Operation::kRead ? Access::kWrite : Access::kRead)) {
    return Error::kAccessDenied;
  }
  return InjectedFault(operation, path_, descriptor_.get());
}

Error File::Read(std::span<std::byte> buffer, size_t& count) {
  count = 0;
  TARNEL_TRY(Admit(Operation::kRead));
  while (count < buffer.size()) {
    const ssize_t got = Uninterrupted([&] {
      return ::pread(descriptor_.get(), &buffer[count], buffer.size() - count,
                     static_cast<off_t>(position_));
    });
    if (got <= 0) return Check(got);
    count += static_cast<size_t>(got);
    position_ += static_cast<size_t>(got);
  }
  return Error::kNone;
}

Error File::ReadExactly(std::span<std::byte> buffer) {
  size_t count = 0;
  TARNEL_TRY(Read(buffer, count));
  return count == buffer.size() ? Error::kNone : Error::kEndOfFile;
}

Error File::ReadToEnd(std::string& content) {
  content.clear();
  std::array<char, 16384> piece;
  for (size_t count = piece.size(); count == piece.size();) {
    TARNEL_TRY(Read(WritableBytesOf(piece), count));
    content.append(piece.data(), count);
  }
  return Error::kNone;
}

Error File::Write(std::span<const std::byte> data) {
  TARNEL_TRY(Admit(Operation::kWrite));
  while (!data.empty()) {
    const ssize_t written = Uninterrupted([&] {
      return ::pwrite(descriptor_.get(), data.data(), data.size(), static_cast<off_t>(position_));
    });
    TARNEL_TRY(Check(written));
    data = data.subspan(static_cast<size_t>(written));
    position_ += static_cast<size_t>(written);
  }
  return Error::kNone;
}

Error File::GetLength(uint64_t& length) const {
  struct stat status {};
  TARNEL_TRY(Check(::fstat(descriptor_.get(), &status)));
  length = static_cast<uint64_t>(status.st_size);
  return Error::kNone;
}

Error File::SetLength(uint64_t length) {
  TARNEL_TRY(Admit(Operation::kSetLength));
  return Check(::ftruncate(descriptor_.get(), static_cast<off_t>(length)));
}

Error File::Sync() {
  TARNEL_TRY(Admit(Operation::kSync));
  return Check(::fsync(descriptor_.get()));
}

}  // namespace tarnel::os
