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

// Batches and their queues.
inline constexpr ResultCode kErrNoBatchId = 0x20405;
inline constexpr ResultCode kErrNoBatchName = 0x20406;
inline constexpr ResultCode kErrQueueNoBatch = 0x20C01;
inline constexpr ResultCode kErrNoQueue = 0x20C03;
inline constexpr ResultCode kErrNoAlternateStep = 0x20C04;
inline constexpr ResultCode kErrBatchNotTaken = 0x20C05;
inline constexpr ResultCode kErrUnknownQueue = 0x20C07;  // Or an unknown state.
inline constexpr ResultCode kErrExamineImageFolder = 0x21022;
inline constexpr ResultCode kErrMakeImageFolder = 0x21023;
inline constexpr ResultCode kErrNotAvailable = 0x28001;  // Not in this mode of LmrBatch.

// Batch files.
inline constexpr ResultCode kErrNoBatchStore = 0x20112;
inline constexpr ResultCode kErrNoBatchFileHeld = 0x20407;
inline constexpr ResultCode kErrBatchFileHeld = 0x20408;
inline constexpr ResultCode kErrCorruptBatchFile = 0x20C09;
inline constexpr ResultCode kErrCloseBatchFile = 0x2800C;
inline constexpr ResultCode kErrRemoveBatchFile = 0x28014;

// Documents and their field values.
inline constexpr ResultCode kErrDocumentNoBatch = 0x20602;
inline constexpr ResultCode kErrValueNoId = 0x20701;
inline constexpr ResultCode kErrValueNoField = 0x20702;
inline constexpr ResultCode kErrValueNoDocument = 0x20703;
inline constexpr ResultCode kErrBadNumber = 0x21005;

// Private batch databases.
inline constexpr ResultCode kErrNoBatchDatabase = 0x21017;
inline constexpr ResultCode kErrMakeBatchDirectory = 0x21018;
inline constexpr ResultCode kErrBatchDatabaseExists = 0x21019;
inline constexpr ResultCode kErrBatchDatabaseChanged = 0x2101A;  // Since its local copy was taken.
inline constexpr ResultCode kErrBatchDatabaseInUse = 0x21021;

// The name catalog.
inline constexpr ResultCode kErrCatalogOpen = 0x20113;
inline constexpr ResultCode kErrDamagedFile = 0x50050;
inline constexpr ResultCode kErrBadArgument = 0x50051;

}  // namespace tarnel
