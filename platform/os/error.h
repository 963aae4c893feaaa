// The failures of file operations.
#pragma once

#include <cstdint>

#include "platform/os/try.h"

namespace tarnel::os {

// The values are DOS error numbers: they appear in error-log lines.
enum class Error : uint16_t {
  kNone = 0,
  kInvalidFunction = 0x01,  // The file system cannot do what was asked.
  kFileNotFound = 0x02,
  kPathNotFound = 0x03,  // A directory on the way to the file is missing.
  kTooManyOpenFiles = 0x04,
  kAccessDenied = 0x05,
  kInvalidHandle = 0x06,
  kCurrentDirectory = 0x10,
  kSeek = 0x19,
  kGeneralFailure = 0x1F,
  kSharingViolation = 0x20,
  kLockViolation = 0x21,
  kEndOfFile = 0x26,
  kDiskFull = 0x27,
  kFileExists = 0x50,
  kDirectoryFull = 0x52,
  kHardIo = 0x53,
};

Error ErrorFromErrno(int number);

// Whether the failure is one that a file held by another program gives, and so worth a retry. A
// refusal for want of rights, kAccessDenied, is not: no wait gives the rights.
constexpr bool IsBusy(Error error) { return error == Error::kSharingViolation; }

// Whether the failure says that nothing has that name.
constexpr bool IsMissing(Error error) {
  return error == Error::kFileNotFound || error == Error::kPathNotFound;
}

}  // namespace tarnel::os
