// LmrObject: locks, transactions and retries.
#include <algorithm>

#include "lib/lmr/lmrobj.h"
#include "lib/lmr/scoped_value.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace tarnel {
namespace {

constexpr int kAttempts = 20;
constexpr os::Milliseconds kRetryWait{2000};

}  // namespace

// ---- Locks

ResultCode LmrObject::ReadLock() {
  // An exclusive connection shares its files with nobody, so it places no locks and leaves
  // heldLocks_ alone.
  if (IsExclusive()) return kOk;
  return Run("ReadLock", [this] { return PlaceLock(BuildLockList(kRdmReadLock, readMask)); });
}

ResultCode LmrObject::WriteLock() {
  if (IsExclusive()) return kOk;
  return Run("WriteLock", [this] { return PlaceLock(BuildLockList(kRdmWriteLock, writeMask)); });
}

ResultCode LmrObject::ReadUnlock() {
  // Cleared before the engine is asked, so that even after a failed unlock the next UnderReadLock
  // requests its locks again.
  readLocked_ = false;
  if (IsExclusive()) return kOk;
  return Run("ReadUnlock", [this] {
    const RdmStatus status = RdmFreeAllLocks(task());
    if (status == kRdmOk) database_->heldLocks_.clear();
    // kRdmLocksNeeded counts as success, but heldLocks_ keeps its entries, because nothing was
    // freed.
    return status == kRdmLocksNeeded ? kOk : Check(status);
  });
}

ResultCode LmrObject::PlaceLock(const LmrLockList& requests) {
  return Run("PlaceLock", [&] {
    TARNEL_TRY(CheckLockSet(requests));
    const RdmStatus status =
        RetryWhileBusy([&] { return RdmLockGroup(requests, task(), kDatabaseNumber); });
    // kRdmAlreadyLocked passes without a log entry. kRdmRecovered goes through CheckRetried, so it
    // is logged, yet the lock counts as granted.
    if (status != kRdmAlreadyLocked && CheckRetried(status) != kOk && status != kRdmRecovered) {
      error_.LogError(FormatLockList(requests));
      return kErrEngine;
    }
    // Only the first request defines the set. A later, smaller one must not shrink it: after
    // OCRHDR(r) OCRZONE(r), a request for OCRZONE alone leaves both listed.
    if (database_->heldLocks_.empty()) database_->heldLocks_ = requests;
    return kOk;
  });
}

// Programs that take all their locks in one request cannot wait for each other in a circle.
ResultCode LmrObject::CheckLockSet(const LmrLockList& requests) {
  const LmrLockList& held = database_->heldLocks_;
  if (held.empty()) return kOk;
  for (const RdmLockRequest& request : requests) {
    const auto lock = std::ranges::find_if(
        held, [&](const RdmLockRequest& entry) { return entry.type == request.type; });
    TARNEL_TRY(Require(lock != held.end(), kErrOutsideLockSet));
    // A held write lock also covers a read request, but a held read lock does not cover a write
    // request.
    TARNEL_TRY(
        Require(request.mode == kRdmReadLock || lock->mode == kRdmWriteLock, kErrLockUpgrade));
  }
  return kOk;
}

ResultCode LmrObject::UnderReadLock(const Operation& operation) {
  if (!readLocked_) {
    TARNEL_TRY(ReadLock());
    readLocked_ = true;
  }
  return ReleaseAfter(operation());
}

// Keeps the read locks from the operation's first step to its last.
ResultCode LmrObject::HoldingLocks(const Operation& operation) {
  // The lambda is called on the spot, so `hold` has restored holdLocks_ before ReleaseAfter tests
  // it. In a nested call the restored value is still true, and the outermost call does the
  // unlocking.
  return ReleaseAfter([&] {
    const ScopedValue hold(holdLocks_, true);
    return operation();
  }());
}

ResultCode LmrObject::ReleaseAfter(ResultCode result) {
  if (holdLocks_ || !readLocked_) return result;
  if (result == kOk) return ReadUnlock();
  // ReadUnlock may overwrite error_. The copy puts the operation's own failure back when the scope
  // ends.
  const ScopedValue ownFailure(error_, error_);
  ReadUnlock();
  return result;
}

// ---- Transactions

ResultCode LmrObject::StartTransaction() {
  return Run("StartTransaction", [this] {
    bool wasForeign = false;
    return EnterTransaction(wasForeign);
  });
}

// `wasForeign`: the engine had a transaction open of which the connection knew nothing.
ResultCode LmrObject::EnterTransaction(bool& wasForeign) {
  // If another object on this connection has already begun the transaction, this one just joins
  // it.
  if (!database_->transactionOpen_) {
    const RdmStatus status = RdmBeginTransaction(className_, task());
    wasForeign = status == kRdmInTransaction;
    if (!wasForeign) TARNEL_TRY(Check(status));
    database_->transactionOpen_ = true;
  }
  inTransaction_ = true;
  return kOk;
}

ResultCode LmrObject::Commit() {
  // On failure the method returns with the flags still set, so AbortTransaction still has a
  // transaction to end.
  TARNEL_TRY(CheckRetried(RetryWhileBusy([this] { return RdmEndTransaction(task()); })));
  database_->ForgetTransaction();
  LeaveTransaction();
  return kOk;
}

void LmrObject::AbortTransaction() {
  if (!inTransaction_) return;
  if (InTransaction()) {
    if (RdmAbortTransaction(task()) == kRdmOk) {
      database_->ForgetTransaction();
    } else {
      os::ShowMessageBox(
          {.text = "Transaction could not be aborted", .caption = "Transaction Abort"});
    }
  }
  // Runs after a failed abort too, so a second call returns at once and shows no second box.
  LeaveTransaction();
}

void LmrObject::LeaveTransaction() {
  inTransaction_ = false;
  readLocked_ = false;
}

// ---- Retries

// Logs every busy answer. Any other is left to the caller.
RdmStatus LmrObject::RetryWhileBusy(const std::function<RdmStatus()>& call, LmrId address,
                                    SourceLine where) {
  for (int attempt = 1;; ++attempt) {
    const RdmStatus status = call();
    if (!RdmIsBusy(status)) return status;
    Check(status, address, where);
    // The wait follows the last attempt as well: 20 attempts of 2000 ms make 40 s before the
    // caller gets the busy status.
    os::Sleep(kRetryWait);
    if (attempt == kAttempts) return status;
  }
}

ResultCode LmrObject::CheckRetried(RdmStatus status, LmrId address, SourceLine where) {
  // A status that is still busy was logged at each attempt, so it is turned into kErrEngine
  // without another entry.
  return RdmIsBusy(status) ? kErrEngine : Check(status, address, where);
}

}  // namespace tarnel
