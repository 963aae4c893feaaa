/*
 * Maps `errno` values onto the smaller set of DOS errors, several to one, so the exact cause can't
 * be recovered from the result.
 */
#include "platform/os/error.h"

#include <cerrno>

namespace tarnel::os {

Error ErrorFromErrno(int number) {
  switch (number) {
    case ENOENT:
      return Error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return Error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
      return Error::kAccessDenied;
    case EBADF:
      return Error::kInvalidHandle;
    case ESPIPE:
    case EOVERFLOW:
      return Error::kSeek;
    case ETXTBSY:
    // These become the one error that IsBusy accepts, so a value added here also becomes worth a
    // retry.
    case EBUSY:
      return Error::kSharingViolation;
    case ENOLCK:
      return Error::kLockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Error::kDiskFull;
    case EEXIST:
    case EADDRINUSE:
      return Error::kFileExists;
    case EMLINK:
      return Error::kDirectoryFull;
    case EIO:
      return Error::kHardIo;
    default:
      // Also the answer for 0, so call this only after a failure.
      return Error::kGeneralFailure;
  }
}

}  // namespace tarnel::os
