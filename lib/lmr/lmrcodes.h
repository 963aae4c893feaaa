// The result codes of the capture database layer.
#pragma once

#include "lib/vlx/result.h"

namespace tarnel {

// The two answers that are no failures: they are not logged and abort no transaction.
inline constexpr ResultCode LMR_NOT_FOUND = 0x20001;   // No such record, or the end of a scan.
inline constexpr ResultCode LMR_BATCH_HELD = 0x20C06;  // The batch is already taken.

constexpr bool LmrIsFailure(ResultCode code) {
  return code != kOk && code != LMR_NOT_FOUND && code != LMR_BATCH_HELD;
}

// Logging in.
inline constexpr ResultCode kErrDatabaseVersion = 0x20103;
inline constexpr ResultCode kErrDirectoryRefused = 0x2010B;
inline constexpr ResultCode kErrBadDatabase = 0x2010D;
inline constexpr ResultCode kErrNoDatabase = 0x2010E;
inline constexpr ResultCode kErrDirectoryTooLong = 0x2010F;
inline constexpr ResultCode kErrNoDirectory = 0x20110;
inline constexpr ResultCode kErrLocalDirectoryTooLong = 0x20111;
inline constexpr ResultCode kErrUserLoggedIn = 0x2021E;
inline constexpr ResultCode kErrUserIdTooLong = 0x21016;

// The engine refused a call; its status is `value2` of the error object.
inline constexpr ResultCode kErrEngine = 0x21000;
inline constexpr ResultCode kErrDuplicateKey = 0x2010C;

// A record object was used in the wrong way.
inline constexpr ResultCode kErrNotOpen = 0x20302;
inline constexpr ResultCode kErrNoRecordBuffer = 0x20303;
inline constexpr ResultCode kErrCannotChange = 0x20304;  // Read-only, or nothing was read.
inline constexpr ResultCode kErrBadMode = 0x21012;
inline constexpr ResultCode kErrLockUpgrade = 0x21014;     // The type is held for reading.
inline constexpr ResultCode kErrOutsideLockSet = 0x21015;  // The type is not held at all.
inline constexpr ResultCode kErrNotAllowed = 0x28009;

// A record lacks a value that it needs.
inline constexpr ResultCode kErrNoDocClass = 0x20801;
inline constexpr ResultCode kErrDescriptorNoClass = 0x20A01;
inline constexpr ResultCode kErrDescriptorNoField = 0x20A02;
inline constexpr ResultCode kErrNoId = 0x21001;
inline constexpr ResultCode kErrNoFieldId = 0x21002;
inline constexpr ResultCode kErrNoClassId = 0x21003;
inline constexpr ResultCode kErrBadDataType = 0x21004;

// A date or time was refused.
inline constexpr ResultCode kErrDatePicture = 0x2100D;
inline constexpr ResultCode kErrTimePicture = 0x2100E;
inline constexpr ResultCode kErrDateText = 0x2100F;
inline constexpr ResultCode kErrTimeText = 0x21010;

// A stored record is damaged.
inline constexpr ResultCode kErrWrongAddress = 0x21011;
inline constexpr ResultCode kErrWrongStamp = 0x21013;

}  // namespace tarnel
