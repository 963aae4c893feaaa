// Result codes: the facility in the high word, the number in the low word, 0 for success.
#pragma once

#include <cstdint>

#include "platform/os/error.h"
#include "platform/os/try.h"

namespace tarnel {

using ResultCode = uint32_t;

inline constexpr ResultCode kOk = 0;

enum class Facility : uint16_t {
  kDatabase = 2,
  kUtility = 5,
  kApplication = 10,  // The number is an id of the program's string table, where it has one.
};

constexpr ResultCode MakeResult(Facility facility, uint16_t number) {
  return static_cast<ResultCode>(facility) << 16 | number;
}
constexpr Facility FacilityOf(ResultCode code) { return static_cast<Facility>(code >> 16); }
constexpr uint16_t NumberOf(ResultCode code) { return static_cast<uint16_t>(code); }

// File failures.
inline constexpr ResultCode kErrFileGeneric = 0x50010;
inline constexpr ResultCode kErrFileNotFound = 0x50011;
inline constexpr ResultCode kErrBadPath = 0x50012;
inline constexpr ResultCode kErrTooManyOpenFiles = 0x50013;
inline constexpr ResultCode kErrAccessDenied = 0x50014;
inline constexpr ResultCode kErrSharingViolation = 0x50015;
inline constexpr ResultCode kErrDiskFull = 0x50016;
inline constexpr ResultCode kErrFileOther = 0x50020;
inline constexpr ResultCode kErrFileRead = 0x50021;
inline constexpr ResultCode kErrFileWrite = 0x50022;
inline constexpr ResultCode kErrInvalidFile = 0x50052;
inline constexpr ResultCode kErrRemoveCurrentDir = 0x50053;
inline constexpr ResultCode kErrDirectoryFull = 0x50054;
inline constexpr ResultCode kErrBadSeek = 0x50055;
inline constexpr ResultCode kErrHardIo = 0x50056;
inline constexpr ResultCode kErrLockViolation = 0x50057;
inline constexpr ResultCode kErrEndOfFile = 0x50058;

// Command-line failures.
inline constexpr ResultCode kErrBadSwitch = 0x5002B;
inline constexpr ResultCode kErrBadBatchId = 0x5002C;
inline constexpr ResultCode kErrBadDocClassId = 0x5002D;
inline constexpr ResultCode kErrBadHostMessage = 0x5002E;
inline constexpr ResultCode kErrBadHostWindow = 0x5002F;

inline constexpr ResultCode kErrNoMessageFile = 0x50031;

// The utility library's code for a file failure; kOk for none.
ResultCode VlxFileExceptionCode(os::Error cause);

}  // namespace tarnel
