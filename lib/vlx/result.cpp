/*
 * Translates operating system errors into result codes of the utility facility, at places several
 * errors into one code.
 */
#include "lib/vlx/result.h"

namespace tarnel {

ResultCode VlxFileExceptionCode(os::Error cause) {
  using enum os::Error;
  switch (cause) {
    // Callers pass successes through here as well, so no error has to come out as kOk.
    case kNone:
      return kOk;
    case kGeneralFailure:
    case kInvalidFunction:
      return kErrFileGeneric;
    case kFileNotFound:
      return kErrFileNotFound;
    case kPathNotFound:
      return kErrBadPath;
    case kTooManyOpenFiles:
      return kErrTooManyOpenFiles;
    case kAccessDenied:
    case kFileExists:
      return kErrAccessDenied;
    case kSharingViolation:
      return kErrSharingViolation;
    case kDiskFull:
      return kErrDiskFull;
    case kInvalidHandle:
      return kErrInvalidFile;
    case kCurrentDirectory:
      return kErrRemoveCurrentDir;
    case kDirectoryFull:
      return kErrDirectoryFull;
    case kSeek:
      return kErrBadSeek;
    case kHardIo:
      return kErrHardIo;
    case kLockViolation:
      return kErrLockViolation;
    case kEndOfFile:
      return kErrEndOfFile;
  }
  // Standing behind the switch and not in a default case, this lets a compiler warn of an
  // enumerator without a case.
  return kErrFileOther;
}

}  // namespace tarnel
