#include "platform/os/posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/text.h"

namespace tarnel::os {
namespace {

// See the header: what is made in `native` may be written by whoever may write its directory.
Error TakeRightsOfDirectory(const Descriptor& made, const std::string& native) {
  struct stat directory {};
  struct stat status {};
  TARNEL_TRY(Check(::stat(ParentOf(native).c_str(), &directory)));
  TARNEL_TRY(Check(::fstat(made.get(), &status)));
  if ((directory.st_mode & S_ISVTX) != 0) return Error::kNone;

  const mode_t ownRights = status.st_mode & S_IRWXU;
  mode_t mode = status.st_mode & ALLPERMS;
  if ((directory.st_mode & S_IWGRP) != 0 &&
      (status.st_gid == directory.st_gid ||
       ::fchown(made.get(), static_cast<uid_t>(-1), directory.st_gid) == 0)) {
    mode |= ownRights >> 3;
    if (S_ISDIR(status.st_mode)) mode |= S_ISGID;
  }
  // Whatever its group, then: users who share no group but their primary one write each other's.
  if ((directory.st_mode & S_IWOTH) != 0) mode |= ownRights >> 3 | ownRights >> 6;
  return mode == (status.st_mode & ALLPERMS) ? Error::kNone : Check(::fchmod(made.get(), mode));
}

// A program takes its turn for a few milliseconds, but one that is stopped meanwhile, as under a
// debugger, or a user who may merely open the directory, holds it for as long as they like.
constexpr int kTurnRetries = 500;
constexpr Milliseconds kTurnWait{20};

constexpr std::string_view kSiblingPrefix = ".new-";

// A program leaves its sibling unheld for moments: between making it and holding it, and between
// writing it and giving it its name. What nobody has changed for this long is in no such moment.
// The number in the name tells nothing here: a program in another PID namespace, as in another
// container that shares the installation, runs under a number that may name nobody in this one, or
// another program.
constexpr std::chrono::hours kSiblingLeftAfter{1};

// A sibling's name is the prefix, the number of the process that made it, "-" and a serial.
bool IsSiblingName(std::string_view name) {
  if (!name.starts_with(kSiblingPrefix)) return false;
  name.remove_prefix(kSiblingPrefix.size());
  const size_t dash = name.find('-');
  return dash != std::string_view::npos && ParseNumber<unsigned>(name.substr(0, dash)) &&
         ParseNumber<unsigned>(name.substr(dash + 1));
}

// A program that ends before its sibling has taken its name leaves it behind.
void RemoveSiblingsLeft(const std::string& directory, const std::vector<std::string>& siblings) {
  const Clock::TimePoint now = Now();
  for (const std::string& name : siblings) {
    const std::string path = directory + name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const Clock::TimePoint changed{std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::seconds(status.st_ctim.tv_sec) +
        std::chrono::nanoseconds(status.st_ctim.tv_nsec))};
    if (now - changed < kSiblingLeftAfter) continue;
    File hold;
    if (hold.Open(path, Access::kRead, Share::kExclusive) == Error::kNone) ::unlink(path.c_str());
  }
}

}  // namespace

Error CheckPath(long result, const std::string& native) {
  const Error error = Check(result);
  if (error == Error::kFileNotFound && ::access(ParentOf(native).c_str(), F_OK) != 0) {
    return Error::kPathNotFound;
  }
  return error;
}

std::string ParentOf(const std::string& native) {
  const size_t last = native.rfind('/');
  return last == std::string::npos ? "./" : native.substr(0, last + 1);
}

DirectoryLook LookThrough(const std::string& directory, std::string_view name) {
  DirectoryLook look;
  look.failure = ForEachEntry(directory, [&](std::string_view entry, unsigned char) {
    if (IsSiblingName(entry)) look.siblings.emplace_back(entry);
    if (!EqualsNoCase(entry, name)) return;
    if (!look.match || entry == name || (*look.match != name && entry < *look.match)) {
      look.match = entry;
    }
  });
  return look;
}

Error CreateSibling(const std::string& native, Descriptor& file, std::string& name) {
  return CreateSibling(native, LookThrough(ParentOf(native), {}), file, name);
}

Error CreateSibling(const std::string& native, const DirectoryLook& look, Descriptor& file,
                    std::string& name) {
  RemoveSiblingsLeft(ParentOf(native), look.siblings);
  for (int serial = 0;; ++serial) {
    name = ParentOf(native) + std::string(kSiblingPrefix) + Format("%d-%d", ::getpid(), serial);
    const int number = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE);
    const Error error = CheckPath(number, name);
    if (error == Error::kFileExists) continue;
    TARNEL_TRY(error);
    file = Descriptor(number);
    const Error shared = TakeRightsOfDirectory(file, name);
    if (shared != Error::kNone) {
      file = {};
      ::unlink(name.c_str());
    }
    return shared;
  }
}

Error MakeSharedDirectory(const std::string& native) {
  TARNEL_TRY(CheckPath(::mkdir(native.c_str(), ACCESSPERMS), native));
  const Descriptor made(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  TARNEL_TRY(Check(made.get()));
  return TakeRightsOfDirectory(made, native);
}

bool GiveAway(const Descriptor& file, const struct stat& model) {
  return ::fchown(file.get(), model.st_uid, model.st_gid) == 0 ||
         ::fchown(file.get(), static_cast<uid_t>(-1), model.st_gid) == 0;
}

Error TakeRightsOf(const Descriptor& file, const struct stat& model) {
  GiveAway(file, model);
  return Check(::fchmod(file.get(), model.st_mode & ALLPERMS));
}

Error TakeTurn(const Descriptor& directory) {
  for (int retry = 0;; ++retry) {
    if (::flock(directory.get(), LOCK_EX | LOCK_NB) == 0) return Error::kNone;
    if (errno != EWOULDBLOCK && errno != EINTR) return ErrorFromErrno(errno);
    if (retry == kTurnRetries) return Error::kSharingViolation;
    Sleep(kTurnWait);
  }
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0 || errno != EINVAL) return result;
  // Network file systems lack the flag.
  return ::link(from.c_str(), to.c_str()) == 0 ? ::unlink(from.c_str()) : -1;
}

Error ForEachEntry(const std::string& directory,
                   const std::function<void(std::string_view name, unsigned char type)>& visit) {
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(
      ::opendir(directory.empty() ? "." : directory.c_str()), ::closedir);
  if (!stream) return errno == ENOENT ? Error::kPathNotFound : ErrorFromErrno(errno);
  for (;;) {
    // Only errno tells the end from a failure.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (!entry) return errno == 0 ? Error::kNone : ErrorFromErrno(errno);
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name, entry->d_type);
  }
}

}  // namespace tarnel::os
