/*
 * Keeps a task's locks, its transaction and what its cursor may rely on in step with one another.
 * Open takes the directory hold and then opens the files; ShareThrough attaches a lock manager,
 * and without one lock requests succeed at once. Commit and Abort end in Release, so a finished
 * transaction leaves no locks behind. Changes to the held set pass through SetHeld, which tells
 * the cursor which record types no other task can change.
 */
#include "platform/rdm/database.h"

#include <string>

#include "platform/os/bytes.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"

namespace tarnel::rdm {

RdmStatus Database::Open(std::string_view directory, DirectoryHold::Kind kind) {
  TARNEL_TRY(hold_.Take(os::NativePath(directory), kind));
  const std::string setupFile = os::NativePath(os::JoinPath(directory, kRdmSetupFile));
  const std::string batchFile = os::NativePath(os::JoinPath(directory, kRdmBatchFile));
  if (!os::Exists(setupFile) || !os::Exists(batchFile)) return kRdmNoDatabase;
  TARNEL_TRY(store_.Open(setupFile, batchFile));
  SetHeld({});
  return kRdmOk;
}

RdmStatus Database::ShareThrough(LockClient& manager) {
  manager_ = &manager;
  SetHeld({});
  return manager.Exchange(kOpenDatabase, os::BytesOf(hold_.id()));
}

void Database::SetHeld(LockSet locks) {
  held_ = locks;
  // A shared database has one writer at a time, so the task with the writer bit can count on types
  // it never locked as well.
  const bool soleWriter = manager_ == nullptr || (locks.write & kWriterBit) != 0;
  cursor_.SetStableTypes(soleWriter ? kAllTypes : locks.All());
}

RdmStatus Database::Acquire(LockSet locks, std::chrono::milliseconds timeout) {
  if (manager_ == nullptr) return kRdmOk;
  // Locks already held need no new request, but State() still reports a lost connection.
  const bool held = held_.Covers(locks);
  const LockRequest request{locks, static_cast<int32_t>(timeout.count())};
  const RdmStatus status =
      held ? manager_->State() : manager_->Exchange(kLock, os::BytesOf(request), {}, timeout);
  if (status == kRdmConnectionLost) SetHeld({});
  if (status == kRdmOk && !held) {
    locks.Add(held_);
    SetHeld(locks);
  }
  return status;
}

void Database::Release() {
  // This fails only when the connection is lost, which has freed the locks as well.
  if (!held_.Empty()) manager_->Exchange(kFreeLocks);
  SetHeld({});
}

RdmStatus Database::Lock(std::span<const RdmLockRequest> requests,
                         std::chrono::milliseconds timeout) {
  LockSet locks;
  for (const RdmLockRequest request : requests) {
    if (!RdmIsRecordType(request.type)) return kRdmBadArgument;
    if (request.mode == kRdmReadLock) {
      locks.read |= TypeBit(request.type);
    } else if (request.mode == kRdmWriteLock) {
      locks.write |= TypeBit(request.type) | kWriterBit;
    } else {
      return kRdmBadArgument;
    }
  }
  return Acquire(locks, timeout);
}

RdmStatus Database::FreeLocks() {
  if (inTransaction_) return kRdmLocksNeeded;
  Release();
  return kRdmOk;
}

RdmStatus Database::Begin() {
  return std::exchange(inTransaction_, true) ? kRdmInTransaction : kRdmOk;
}

RdmStatus Database::AdmitChange(std::chrono::milliseconds timeout) {
  return inTransaction_ ? Acquire({.write = kWriterBit}, timeout) : kRdmNoTransaction;
}

RdmStatus Database::Commit() {
  if (!inTransaction_) return kRdmNoTransaction;
  // The manager confirms from within the commit. On failure the transaction stays open with its
  // locks, and it takes an Abort to end it.
  TARNEL_TRY(workspace_.Commit(
      [this] { return manager_ == nullptr ? kRdmOk : manager_->Exchange(kConfirm); }));
  inTransaction_ = false;
  Release();
  return kRdmOk;
}

RdmStatus Database::Abort() {
  if (!inTransaction_) return kRdmNoTransaction;
  workspace_.Discard();
  inTransaction_ = false;
  Release();
  return kRdmOk;
}

}  // namespace tarnel::rdm
