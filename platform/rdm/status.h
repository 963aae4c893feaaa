// The statuses of the record engine. They reach the error log, so their numbers are fixed.
#pragma once

#include <cstdint>

namespace tarnel {

using RdmStatus = int16_t;

inline constexpr RdmStatus kRdmOk = 0;

// Answers. They are not passed to the error callback.
inline constexpr RdmStatus kRdmEndOfSet = 1;      // also: there is no current record to report
inline constexpr RdmStatus kRdmNotFound = 2;      // no such key, or the end of a type or key
inline constexpr RdmStatus kRdmDuplicate = 3;     // another record has this unique key
inline constexpr RdmStatus kRdmUnavailable = 5;   // a lock was not granted in time
inline constexpr RdmStatus kRdmNoSuchRecord = 6;  // the address holds no record (any more)

// Failures.
inline constexpr RdmStatus kRdmNoDatabase = -4;        // a file of the database is missing
inline constexpr RdmStatus kRdmNotAMember = -19;       // the record is not in that set
inline constexpr RdmStatus kRdmAlreadyOpen = -20;      // too late: the task or database is open
inline constexpr RdmStatus kRdmInTransaction = -26;    // a transaction is already open
inline constexpr RdmStatus kRdmLocksNeeded = -29;      // locks end with their transaction
inline constexpr RdmStatus kRdmNoLockManager = -42;    // it can be neither reached nor started
inline constexpr RdmStatus kRdmBadDatabase = -53;      // a foreign or damaged file
inline constexpr RdmStatus kRdmBadArgument = -101;     // unknown type, set or key; wrong size
inline constexpr RdmStatus kRdmNotOpen = -102;         // the task or its database is not open
inline constexpr RdmStatus kRdmNoCurrent = -103;       // no current record, or no set owner
inline constexpr RdmStatus kRdmWrongType = -104;       // the current record is of another type
inline constexpr RdmStatus kRdmNoTransaction = -105;   // changes need an open transaction
inline constexpr RdmStatus kRdmAlreadyMember = -106;   // the record is already in that set
inline constexpr RdmStatus kRdmNoSpace = -107;         // the disk is full, or addresses ran out
inline constexpr RdmStatus kRdmIoError = -108;         // a file could not be read or written
inline constexpr RdmStatus kRdmAccessDenied = -109;    // the files are closed to this user
inline constexpr RdmStatus kRdmDatabaseExists = -110;  // creation would overwrite a database
inline constexpr RdmStatus kRdmUnknownUser = -111;     // no user of that name is logged in
inline constexpr RdmStatus kRdmBadMessage = -112;      // a request or reply of the wrong form
inline constexpr RdmStatus kRdmTableFull = -113;       // no room for another user or database
inline constexpr RdmStatus kRdmDatabaseInUse = -906;   // mode "o" admits one task only
inline constexpr RdmStatus kRdmFileBusy = -914;        // another process keeps a file locked
inline constexpr RdmStatus kRdmLockQueueFull = -919;   // no room for another waiting request
inline constexpr RdmStatus kRdmConnectionLost = -920;  // removed, or the lock manager ended
inline constexpr RdmStatus kRdmUserIdTaken = -921;     // that user id is already logged in

// Notices: the call did its work all the same. Callers accept them; this engine has no occasion
// to give them, so only the fault seam does.
inline constexpr RdmStatus kRdmAlreadyLocked = -23;
inline constexpr RdmStatus kRdmRecovered = -30;

// Whether the call changed nothing and may succeed when it is repeated later.
constexpr bool RdmIsBusy(RdmStatus status) {
  return status == kRdmUnavailable || status == kRdmFileBusy || status == kRdmLockQueueFull;
}

// A short description, for people.
const char* RdmStatusText(RdmStatus status);

}  // namespace tarnel
