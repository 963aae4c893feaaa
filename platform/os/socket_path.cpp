#include "platform/os/socket_path.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/os/fixed_text.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"

namespace tarnel::os {
namespace {

Error OpenToWritersOfRoot(const std::string& run) {
  const Descriptor directory(::open(run.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  TARNEL_TRY(Check(directory.get()));
  struct stat root {};
  TARNEL_TRY(Check(::stat(RootDirectory().c_str(), &root)));
  const bool hasRootsGroup = GiveAway(directory, root);
  mode_t mode = S_IRWXU;
  // Not sticky where all may write the root, which is not sticky either: whoever may rename it
  // away would gain nothing, and the next lock manager must replace the socket of a dead one.
  if (root.st_mode & S_IWOTH) mode |= S_IRWXG | S_IRWXO;
  if (root.st_mode & S_IWGRP && hasRootsGroup) mode |= S_IRWXG | S_ISGID;
  return Check(::fchmod(directory.get(), mode));
}

}  // namespace

std::string RunDirectory() { return RootDirectory() + "/run"; }

Error MakeRunDirectory() {
  const std::string run = RunDirectory();
  const Error made = CheckPath(::mkdir(run.c_str(), S_IRWXU), run);
  if (made != Error::kFileExists) TARNEL_TRY(made);
  // One that exists may be another user's, and then stays as it is.
  const Error opened = OpenToWritersOfRoot(run);
  return made == Error::kFileExists ? Error::kNone : opened;
}

SocketPath::SocketPath(std::string_view name) {
  std::string path = RunDirectory();
  if (path.size() + 1 + name.size() >= sizeof address_.sun_path) {
    directory_ = Descriptor(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    path = Format("/proc/self/fd/%d", directory_.get());
  }
  address_.sun_family = AF_UNIX;
  FillField(address_.sun_path, path.append("/").append(name));
}

Error SocketPath::Bind(const Descriptor& socket) {
  TARNEL_TRY(Check(::bind(socket.get(), address(), size())));
  TARNEL_TRY(Check(::chmod(address_.sun_path, DEFFILEMODE)));
  struct stat made {};
  TARNEL_TRY(Check(::lstat(address_.sun_path, &made)));
  bound_ = FileId{made.st_dev, made.st_ino};
  return Error::kNone;
}

Error SocketPath::Unlink() const {
  const Error error = Check(::unlink(address_.sun_path));
  return IsMissing(error) ? Error::kNone : error;
}

Error SocketPath::UnlinkBound() const {
  struct stat named {};
  const Error error = Check(::lstat(address_.sun_path, &named));
  if (IsMissing(error)) return Error::kNone;
  TARNEL_TRY(error);
  return bound_ == FileId{named.st_dev, named.st_ino} ? Unlink() : Error::kNone;
}

}  // namespace tarnel::os
