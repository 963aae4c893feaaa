#include "platform/rdm/directory_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/os/posix.h"
#include "platform/rdm/sqlite.h"

namespace tarnel::rdm {

RdmStatus DirectoryHold::Take(const std::string& directory, Kind kind) {
  // Between the open and the lock a copy may take the directory's name, and the directory opened
  // first is then gone: a hold on it would keep nobody from the database that bears the name.
  os::Descriptor opened;
  struct stat status {};
  struct stat named {};
  do {
    opened = os::Descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    TARNEL_TRY(StatusOf(os::Check(opened.get())));
    if (::flock(opened.get(), (kind == kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
      return errno == EWOULDBLOCK ? kRdmDatabaseInUse : kRdmIoError;
    }
    TARNEL_TRY(StatusOf(os::Check(::fstat(opened.get(), &status))));
  } while (::stat(directory.c_str(), &named) != 0 || named.st_dev != status.st_dev ||
           named.st_ino != status.st_ino);
  id_ = {status.st_dev, status.st_ino};
  directory_ = std::move(opened);
  return kRdmOk;
}

RdmStatus DirectoryHold::Sync() const { return StatusOf(os::Check(::fsync(directory_.get()))); }

}  // namespace tarnel::rdm
