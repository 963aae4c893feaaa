// The record engine: tasks, navigation by type, set and key, changes, locks and transactions.
//
// Every call answers a status (status.h), and a call that fails changes no record. `db` is the
// database number: a task opens one database, number 0. A task belongs to one thread.
//
// Currency. A task has one current record, and a position in each key and set. A step
// that finds a record makes it current; one that finds none moves nothing. A step from a record
// that has been deleted goes on from where it stood. Equal keys, and the members of a set, come in
// address order.
//
// Locks are per record type and advisory: no access is refused for want of one. Changes stay
// private to their task until the transaction ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/rdm/schema.h"
#include "platform/rdm/status.h"

namespace tarnel {

namespace rdm {
struct Task;
}

// The task block. Destroying an open one closes it.
struct RdmTask {
  RdmTask();
  RdmTask(const RdmTask&) = delete;
  RdmTask& operator=(const RdmTask&) = delete;
  ~RdmTask();

  std::unique_ptr<rdm::Task> state;  // the engine's own; null while the task is closed
};

// ---- Tasks and their settings

RdmStatus RdmOpenTask(RdmTask& task);

// Closes the database too, and logs out of the lock manager.
RdmStatus RdmCloseTask(RdmTask& task);

// The callback is told of every negative status of the task; null removes it. The engine shows
// no message on its own.
using RdmErrorCallback = void (*)(RdmStatus status, const char* text);
RdmStatus RdmSetErrorCallback(RdmErrorCallback callback, RdmTask& task);

// The name under which the task logs in to the lock manager; a longer one is cut.
inline constexpr size_t kRdmMaxUserId = 15;
RdmStatus RdmSetUserId(std::string_view userId, RdmTask& task);

// Calls 28 and 29 both name the directory of the database, in drive form or native. The other
// three name directories for work files, which this engine keeps beside the database. All five
// refuse an empty text.
RdmStatus RdmSetPath28(std::string_view directory, RdmTask& task);
RdmStatus RdmSetPath29(std::string_view directory, RdmTask& task);
RdmStatus RdmSetPath30(std::string_view directory, RdmTask& task);
RdmStatus RdmSetPath31(std::string_view directory, RdmTask& task);
RdmStatus RdmSetPath138(std::string_view directory, RdmTask& task);

// Tuning that this engine does for itself: accepted, without effect. RdmSetPages and
// RdmSetMaxFiles answer kRdmAlreadyOpen once the database is open.
RdmStatus RdmOption70(uint32_t options, RdmTask& task);
RdmStatus RdmOption71(uint32_t options, RdmTask& task);
RdmStatus RdmSetPages(int16_t cachePages, int16_t indexPages, RdmTask& task);
RdmStatus RdmSetMaxFiles(int16_t count, RdmTask& task);
RdmStatus RdmOrdinal134(RdmTask& task);

// How a task reaches its lock manager, by the letters that the console takes. All four use the
// same local socket; the type only decides what the console offers. The default is kRdmCommS.
enum RdmCommType : int16_t {
  kRdmCommNone = 0,
  kRdmCommB = 2,
  kRdmCommI = 3,
  kRdmCommG = 4,
  kRdmCommS = 5,
};
RdmStatus RdmSetCommType(RdmCommType type, RdmTask& task);

// How long a lock request waits in the queue; 300 ms until this is called.
RdmStatus RdmSetting109(int16_t milliseconds, RdmTask& task);

// ---- The database

// Mode "s" shares the database through the lock manager, which is started when it does not run.
// Mode "o" needs no lock manager and admits this one task. Nothing is ever created or repaired:
// kRdmNoDatabase, kRdmBadDatabase, kRdmDatabaseInUse, kRdmUserIdTaken, kRdmNoLockManager.
inline constexpr std::string_view kRdmSharedMode = "s";
inline constexpr std::string_view kRdmOneTaskMode = "o";
RdmStatus RdmOpenDatabase(std::string_view name, std::string_view mode, RdmTask& task);

// Aborts an open transaction, frees the locks and logs out. Without an open database: kRdmOk.
RdmStatus RdmCloseDatabase(RdmTask& task);

// Makes `directory` (and its parents) and in it a new database: the whole file set, the
// subdirectory EMPTYDB and the version record. kRdmDatabaseExists when it holds records already.
RdmStatus RdmCreateDatabase(std::string_view directory);

// One state of a file that holds records (RdmFileInfo::holdsRecords). Every commit gives the file
// another, and so does a copy that takes its place.
struct RdmFileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;  // Nanoseconds since 1970.
  uint32_t commits = 0;  // Counted in the file, modulo 2^32.

  bool operator==(const RdmFileVersion&) const = default;
};

// Copies one of the two files that hold records as it stands between two commits, with its
// modification time; a plain copy of these could be torn. Without `force`, a target that is
// unchanged is left alone. `copied`, when given, gets the version of the source that the target now
// holds. A failure leaves no partial target.
//   kRdmFileBusy       the source stays locked by a commit; try again later
//   kRdmDatabaseInUse  a task has the target's database open, whatever else is wrong
//   kRdmNoDatabase     the source, or the target's directory, is missing
//   kRdmBadDatabase, kRdmAccessDenied, kRdmNoSpace, kRdmIoError
RdmStatus RdmCopyFile(std::string_view target, std::string_view source, bool force,
                      RdmFileVersion* copied = nullptr);

// The version of a file that holds records, between two commits. Fails as RdmCopyFile does for its
// source.
RdmStatus RdmGetFileVersion(std::string_view file, RdmFileVersion& version);

// ---- The current record

// kRdmEndOfSet when there is none.
RdmStatus RdmGetCurrent(RdmAddress& address, RdmTask& task, int16_t db);

// Takes a record of any type; RdmAddressType tells which. kRdmNoSuchRecord leaves no record
// current, and so does address 0, which answers kRdmOk.
RdmStatus RdmSetCurrent(RdmAddress address, RdmTask& task, int16_t db);

// Moves the position in the current record's key, if its type has one, to that record.
RdmStatus RdmOrdinal129(RdmTask& task, int16_t db);

// `record` has exactly the size of `type`. kRdmWrongType when the current record is of another
// type; kRdmNoCurrent when there is none or it has been deleted.
RdmStatus RdmReadRecord(RdmRecordType type, std::span<std::byte> record, RdmTask& task, int16_t db);

// ---- By record type, in address order; kRdmNotFound at the end

RdmStatus RdmRecordFirst(RdmRecordType type, RdmTask& task, int16_t db);
RdmStatus RdmRecordLast(RdmRecordType type, RdmTask& task, int16_t db);

// Chooses the type for the two steps below. They start from the address last made current, or from
// the respective end when that is no address of `type`.
RdmStatus RdmRecordSet(RdmRecordType type, RdmTask& task, int16_t db);
RdmStatus RdmRecordNext(RdmTask& task, int16_t db);
RdmStatus RdmRecordPrev(RdmTask& task, int16_t db);

// ---- By set; kRdmEndOfSet at the end

// The current record becomes the set's owner.
RdmStatus RdmSetOwner(RdmSet set, RdmTask& task, int16_t db);

// Makes the record current, the set's position, and its owner the set's owner. kRdmNotAMember when
// it is not in the set; otherwise it answers as RdmSetCurrent does.
RdmStatus RdmSetCurrentMember(RdmSet set, RdmAddress address, RdmTask& task, int16_t db);

RdmStatus RdmSetFirst(RdmSet set, RdmTask& task, int16_t db);
RdmStatus RdmSetLast(RdmSet set, RdmTask& task, int16_t db);
RdmStatus RdmSetNext(RdmSet set, RdmTask& task, int16_t db);
RdmStatus RdmSetPrev(RdmSet set, RdmTask& task, int16_t db);
RdmStatus RdmMemberCount(RdmSet set, int32_t& count, RdmTask& task, int16_t db);

// ---- By key; kRdmNotFound at the end

// Finds the first record with this key. `value` is an int32, or a text that ends at its NUL or with
// the span. After kRdmNotFound the key's position is where the value would stand.
RdmStatus RdmKeyFind(RdmKeyField key, std::span<const std::byte> value, RdmTask& task, int16_t db);

RdmStatus RdmKeyFirst(RdmKeyField key, RdmTask& task, int16_t db);
RdmStatus RdmKeyLast(RdmKeyField key, RdmTask& task, int16_t db);
RdmStatus RdmKeyNext(RdmKeyField key, RdmTask& task, int16_t db);
RdmStatus RdmKeyPrev(RdmKeyField key, RdmTask& task, int16_t db);

// Copies the key that the last key call found to the start of `value`, a text padded with NULs.
RdmStatus RdmKeyRead(std::span<std::byte> value, RdmTask& task, int16_t db);

// ---- Changes
//
// They need an open transaction. A database has one writing transaction at a time: a task becomes
// the writer with its first write lock, or else with its first change, which may then be busy.

// The new record becomes current. kRdmDuplicate when a unique key is taken.
RdmStatus RdmCreateRecord(RdmRecordType type, std::span<const std::byte> record, RdmTask& task,
                          int16_t db);

// Replaces the current record. Fails as RdmReadRecord does, and with kRdmDuplicate.
RdmStatus RdmWriteRecord(RdmRecordType type, std::span<const std::byte> record, RdmTask& task,
                         int16_t db);

// Deletes the current record. It leaves its sets; the members of those it owns stay stored.
RdmStatus RdmDelete(RdmTask& task, int16_t db);

// Makes the current record a member of the set's owner.
RdmStatus RdmConnect(RdmSet set, RdmTask& task, int16_t db);

// ---- Locks and transactions

inline constexpr char kRdmReadLock = 'r';
inline constexpr char kRdmWriteLock = 'w';

struct [[gnu::packed]] RdmLockRequest {
  RdmRecordType type = kRecNone;
  char mode = 0;

  bool operator==(const RdmLockRequest&) const = default;
};
static_assert(sizeof(RdmLockRequest) == 3);

// Grants all of the locks or none, beside those the task holds; kRdmUnavailable after the wait.
// Asking to read what one holds for writing keeps the write lock.
RdmStatus RdmLockGroup(std::span<const RdmLockRequest> requests, RdmTask& task, int16_t db);

// kRdmLocksNeeded inside a transaction.
RdmStatus RdmFreeAllLocks(RdmTask& task);

// kRdmInTransaction when one is open already; that one goes on.
RdmStatus RdmBeginTransaction(std::string_view id, RdmTask& task);

// Stores the changes durably, all or none, and frees all locks. After a failure the transaction is
// still open, to be ended again or aborted. kRdmConnectionLost: the task has lost its locks.
RdmStatus RdmEndTransaction(RdmTask& task);

// Drops the changes and frees all locks. It fails only when no transaction is open.
RdmStatus RdmAbortTransaction(RdmTask& task);

}  // namespace tarnel
