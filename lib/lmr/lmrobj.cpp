// LmrObject: opening, closing, changes, and the way in which every operation ends.
#include "lib/lmr/lmrobj.h"

#include <algorithm>
#include <string>

#include "lib/lmr/scoped_value.h"

namespace tarnel {
namespace {

// LmrCommit is a char enum, so a cast can pass in a character that is neither constant. 'x' is
// refused here, before a transaction begins.
bool IsCommitCharacter(LmrCommit commit) { return commit == kCommit || commit == kKeepOpen; }

// An unused slot (kSetNone) passes whatever its owner is; a named set with owner 0 does not.
bool LacksOwner(const LmrSetLink& link) { return link.set != kSetNone && link.owner == 0; }

}  // namespace

// writeMask copies readMask, which works because the header declares readMask first and members
// are initialized in that order.
LmrObject::LmrObject(std::string_view className, RdmRecordType recordType)
    : readMask(LmrLockOf(recordType)),
      writeMask(readMask),
      className_(className),
      recordType_(recordType) {}

ResultCode LmrObject::Open(LmrDatabase& database, LmrOpenMode mode) {
  LmrDatabase* bound = database.batchLoggedIn_ ? database.batchConnection_.get() : &database;
  error_ = bound->error_;
  if (mode != kOpenNormal && mode != kOpenReadOnly && mode != kOpenUpdate) {
    // Epilogue reaches the connection's transaction only while the object is open, so the
    // connection is bound just for this return. The object stays closed and useCount_ is
    // unchanged.
    const ScopedValue toAbort(database_, bound);
    return Epilogue(kLogName, "Open", SetRdmError(kErrBadMode));
  }
  database_ = bound;
  openMode_ = mode;
  holdLocks_ = mode != kOpenNormal;
  ++useCount_;

  // What an earlier Close(kCloseKeep) left to the connection may have ended since.
  if (bound->heldLocks_.empty()) readLocked_ = false;
  // If the transaction is still open the flag survives, so an object reopened after
  // Close(kCloseKeep) goes on taking part in it.
  if (!bound->transactionOpen_) inTransaction_ = false;
  return kOk;
}

// A mode that isn't allowed gives kErrBadMode even on a closed object, and leaves an open one
// open: after kOpenNormal, kCloseKeep is refused and a later kCloseEnd still works.
ResultCode LmrObject::Close(LmrCloseMode mode) {
  const bool allowed = mode == kCloseEnd || (mode == kCloseKeep && openMode_ != kOpenNormal);
  const bool closes = allowed && IsOpen();
  const ResultCode result =
      closes ? EndWork(mode) : SetRdmError(allowed ? kErrNotOpen : kErrBadMode);
  if (result != kOk) AbortTransaction();
  Epilogue(kLogName, "Close", result);
  // This comes last because AbortTransaction and Epilogue reach the connection through database_.
  // A failed commit closes the object all the same.
  if (closes) database_ = nullptr;
  return result;
}

ResultCode LmrObject::EndWork(LmrCloseMode mode) {
  positioned_ = false;
  holdLocks_ = false;
  --useCount_;
  // inTransaction_ and readLocked_ keep their values here; the next Open tests them against the
  // connection.
  if (mode == kCloseKeep) return kOk;

  // The last object of a save ends it, even if it had nothing to store itself.
  if (IsTransactional() && database_->transactionOpen_) inTransaction_ = true;
  if (InTransaction()) return Commit();
  inTransaction_ = false;
  return readLocked_ ? ReadUnlock() : kOk;
}

ResultCode LmrObject::GetCurrentRecord(LmrId& address) {
  return Run("GetCurrentRecord", [&] {
    TARNEL_TRY(Check(RdmGetCurrent(address, task(), kDatabaseNumber)));
    readAddress_ = address;
    return kOk;
  });
}

// Moves the engine's position but not readAddress_, so Write and Delete still act on the record
// read before.
ResultCode LmrObject::SetCurrentRecord(LmrId address) {
  return Run("SetCurrentRecord",
             [&] { return Check(RdmSetCurrent(address, task(), kDatabaseNumber), address); });
}

// The current record must first be made the owner of `set`, since the count is taken for the set's
// owner. One read lock spans both steps.
ResultCode LmrObject::GetMemberCount(int32_t& count, RdmSet set) {
  const auto countMembers = [&] {
    TARNEL_TRY(Check(RdmSetOwner(set, task(), kDatabaseNumber)));
    return Check(RdmMemberCount(set, count, task(), kDatabaseNumber));
  };
  return Run("GetMemberCount", [&] { return UnderReadLock(countMembers); });
}

ResultCode LmrObject::Add(LmrCommit commit) {
  return Run("Add", [&] {
    TARNEL_TRY(Require(!IsReadOnly() && !RecordBuffer().empty(), kErrNotAllowed));
    TARNEL_TRY(Require(IsCommitCharacter(commit), kErrBadMode));
    TARNEL_TRY(Require(std::ranges::none_of(Owners(), LacksOwner), kErrNotAllowed));
    return Update(Change::kAdd, commit);
  });
}

ResultCode LmrObject::Write(LmrCommit commit) {
  return Run("Write", [&] { return ChangeStored(Change::kWrite, commit); });
}

ResultCode LmrObject::Delete(LmrCommit commit) {
  return Run("Delete", [&] { return ChangeStored(Change::kDelete, commit); });
}

// A readAddress_ of 0 means that nothing has been read yet. This is tested before the commit
// character, so an unread object gives kErrCannotChange whatever `commit` is.
ResultCode LmrObject::ChangeStored(Change change, LmrCommit commit) {
  TARNEL_TRY(
      Require(!IsReadOnly() && !RecordBuffer().empty() && readAddress_ != 0, kErrCannotChange));
  TARNEL_TRY(Require(IsCommitCharacter(commit), kErrBadMode));
  return Update(change, commit);
}

// The inner function gathers the early returns into one result, so that each failure passes
// through AbortTransaction and Epilogue. The caller's Run then logs a second line for it.
ResultCode LmrObject::Update(Change change, LmrCommit commit) {
  const ResultCode result = [&] {
    if (!InTransaction()) {
      bool wasForeign = false;
      TARNEL_TRY(EnterTransaction(wasForeign));
      // In a transaction that was already open on the connection, the object requests no write
      // locks of its own.
      if (!wasForeign) TARNEL_TRY(WriteLock());
    }
    TARNEL_TRY(change == Change::kAdd ? Create() : Apply(change));
    // After kKeepOpen the transaction stays open, and the next change finds InTransaction() true
    // and skips the entry and the lock.
    return commit == kCommit ? Commit() : kOk;
  }();
  if (result != kOk) AbortTransaction();
  return Epilogue(kLogName, "Update", result);
}

// The owners are set before the record is created, because looking them up moves the engine's
// current record, and RdmConnect needs that to be the new one. If a connect fails, Update aborts
// the transaction and the new record goes with it.
ResultCode LmrObject::Create() {
  const LmrSets owners = Owners();
  for (const auto& [set, owner] : owners) {
    if (set == kSetNone) continue;
    TARNEL_TRY(Check(RdmSetCurrent(owner, task(), kDatabaseNumber), owner));
    TARNEL_TRY(Check(RdmSetOwner(set, task(), kDatabaseNumber)));
  }
  TARNEL_TRY(CheckStore(RdmCreateRecord(recordType_, RecordBuffer(), task(), kDatabaseNumber)));
  for (const LmrSetLink& link : owners) {
    if (link.set != kSetNone) TARNEL_TRY(Check(RdmConnect(link.set, task(), kDatabaseNumber)));
  }
  return kOk;
}

ResultCode LmrObject::Apply(Change change) {
  // GetCurrentRecord reports a record of any type, and the engine deletes one of any type.
  if (RdmAddressType(readAddress_) != recordType_) return Check(kRdmWrongType, readAddress_);
  // Other objects share the connection and may have moved its current record since the read, so
  // the position is set again from readAddress_.
  TARNEL_TRY(Check(RdmSetCurrent(readAddress_, task(), kDatabaseNumber), readAddress_));
  TARNEL_TRY(Check(RdmOrdinal129(task(), kDatabaseNumber)));
  if (change == Change::kWrite) {
    return CheckStore(RdmWriteRecord(recordType_, RecordBuffer(), task(), kDatabaseNumber));
  }
  return CheckRetried(RetryWhileBusy([&] { return RdmDelete(task(), kDatabaseNumber); }));
}

// A duplicate key gets its own code, so callers can tell it from other engine failures; the
// engine's status is still recorded.
ResultCode LmrObject::CheckStore(RdmStatus status, SourceLine where) {
  if (status == kRdmDuplicate) return SetRdmError(kErrDuplicateKey, status, 0, {}, where);
  return Check(status, 0, where);
}

ResultCode LmrObject::Check(RdmStatus status, LmrId address, SourceLine where) {
  return status == kRdmOk ? kOk : SetRdmError(kErrEngine, status, address, {}, where);
}

ResultCode LmrObject::SetRdmError(ResultCode code, RdmStatus status, int32_t value3,
                                  std::string_view text, SourceLine where) {
  return LmrRecordFailure(error_, code, status, value3, text, where);
}

ResultCode LmrObject::Require(bool condition, ResultCode code, SourceLine where) {
  return condition ? kOk : SetRdmError(code, kRdmOk, 0, {}, where);
}

// A closed object never runs `operation`, which is why the operations may use task() without
// testing database_ for null.
ResultCode LmrObject::Run(std::string_view method, const Operation& operation, SourceLine where) {
  const ResultCode result = IsOpen() ? operation() : SetRdmError(kErrNotOpen, kRdmOk, 0, {}, where);
  return Epilogue(kLogName, method, result, where);
}

// Nested calls log the same failure once per level, innermost first. The abort hits the
// connection's transaction even if another object began it.
ResultCode LmrObject::Epilogue(std::string_view owner, std::string_view method, ResultCode result,
                               SourceLine where) {
  if (!LmrIsFailure(result)) return result;
  error_.LogError(std::string(owner).append("::").append(method), where);
  if (IsOpen() && database_->transactionOpen_) {
    RdmAbortTransaction(task());
    database_->ForgetTransaction();
    LeaveTransaction();
  }
  return result;
}

ResultCode LmrForEach(LmrObject& object, const std::function<ResultCode()>& visit) {
  for (;;) {
    const ResultCode step = object.Next();
    // Only Next may end the loop with kOk; LMR_NOT_FOUND from Read or `visit` goes back to the
    // caller.
    if (step != kOk) return step == LMR_NOT_FOUND ? kOk : step;
    TARNEL_TRY(object.Read());
    TARNEL_TRY(visit());
  }
}

}  // namespace tarnel
