#include "lib/lmr/lmrrec.h"

#include "lib/lmr/scoped_value.h"

namespace tarnel {

ResultCode LmrRecordBase::Open(LmrDatabase& database, LmrOpenMode mode) {
  ResultCode result = LmrObject::Open(database, mode);
  if (result == kOk && GetOpenCount() == 1) result = ResetAccess();
  return Finish("Open", result);
}

ResultCode LmrRecordBase::ResetAccess() {
  access_ = {};
  byAddress_ = false;
  return ChooseAccess();
}

// ---- Navigation

ResultCode LmrRecordBase::Find() {
  // Steps since the last Find have moved the position away from the filter's address.
  ResultCode result = IsDirect() ? ResetAccess() : kOk;
  if (result == kOk) result = IsDirect() ? LmrObject::Find() : First();
  return Finish("Find", result);
}

ResultCode LmrRecordBase::Next() {
  return FinishStep("Next", IsDirect() && !IsPositioned() ? Find() : LmrObject::Next());
}

ResultCode LmrRecordBase::Prev() {
  return FinishStep("Prev", IsDirect() && !IsPositioned() ? Find() : LmrObject::Prev());
}

ResultCode LmrRecordBase::AccessByKey(RdmKeyField field, int32_t value) {
  return value == 0 ? kOk : AccessByKey(field, os::BytesOf(value));
}

ResultCode LmrRecordBase::AccessByKey(RdmKeyField field, std::span<const std::byte> value) {
  access_ = {.mode = Access::kByKey, .keyField = field, .keyValue = {value.begin(), value.end()}};
  return kOk;
}

ResultCode LmrRecordBase::AccessByAddress(LmrId address) {
  byAddress_ = address != 0;
  if (byAddress_) positionAddress_ = address;
  return kOk;
}

ResultCode LmrRecordBase::AccessBySet(RdmSet set, LmrId owner) {
  if (owner != 0) access_ = {.mode = Access::kBySet, .link = {set, owner}};
  return kOk;
}

ResultCode LmrRecordBase::AccessByOwner(LmrSetLink link, LmrLockMask ownerLock) {
  if (link.owner == 0) return kOk;
  TARNEL_TRY(RequireLocks(ownerLock, info_->source));
  readMask |= ownerLock;
  writeMask |= ownerLock;
  return AccessBySet(link.set, link.owner);
}

// ---- Changes

ResultCode LmrRecordBase::Add(LmrCommit commit) {
  if ((info_->inherited & LmrClassInfo::kAdd) != 0) return LmrObject::Add(commit);
  return FinishChange("Add", [&] {
    if (info_->strictCommit) TARNEL_TRY(RequireUpdateMode(commit, info_->source));
    TARNEL_TRY(CheckAdd(commit));
    const ScopedValue widened(writeMask, writeMask | info_->addLocks);
    return Store(commit);
  }());
}

ResultCode LmrRecordBase::Delete(LmrCommit commit) {
  if ((info_->inherited & LmrClassInfo::kDelete) != 0) return LmrObject::Delete(commit);
  return FinishChange("Delete", [&] {
    if (info_->strictCommit) TARNEL_TRY(RequireUpdateMode(commit, info_->source));
    TARNEL_TRY(CheckDelete(commit));
    const ScopedValue widened(writeMask, writeMask | info_->deleteLocks);
    TARNEL_TRY(DeleteDependents());
    return LmrObject::Delete(commit);
  }());
}

ResultCode LmrRecordBase::DeleteMatches(LmrObject& dependents, LmrCommit commit) {
  TARNEL_TRY(Require(IsOpen(), kErrNotOpen, info_->source));
  if (!dependents.HasFilter()) return kOk;

  const LmrLockMask ownReadMask = dependents.readMask;
  dependents.writeMask |= writeMask;
  TARNEL_TRY(Adopt(dependents, dependents.Open(*connection(), kOpenUpdate)));
  const LmrCloseGuard guard(dependents);

  // Open may have asked to read further types. They would lie outside the lock set, and the write
  // locks protect all that is touched here.
  dependents.readMask = ownReadMask;

  ResultCode result = LmrForEach(dependents, [&] { return dependents.Delete(kKeepOpen); });
  if (result == kOk) result = dependents.Close(commit == kKeepOpen ? kCloseKeep : kCloseEnd);
  return Adopt(dependents, result);
}

ResultCode LmrRecordBase::RequireUpdateMode(LmrCommit commit, SourceLine where) {
  return Require(commit != kKeepOpen || IsTransactional(), kErrNotAllowed, where);
}

ResultCode LmrRecordBase::RequireWriteLocks(LmrLockMask locks, SourceLine where) {
  return Require(!IsTransactional() || (writeMask & locks) == locks, kErrNotAllowed, where);
}

ResultCode LmrRecordBase::RequireLocks(LmrLockMask locks, SourceLine where) {
  TARNEL_TRY(Require(!IsReadOnly() || (readMask & locks) == locks, kErrNotAllowed, where));
  return RequireWriteLocks(locks, where);
}

ResultCode LmrRecordBase::SetDateTime(std::string_view method, LmrDateTime& field,
                                      std::string_view text, std::string_view picture,
                                      PictureKind kind) {
  const ResultCode result = LmrParseDateTime(text, picture, kind, field);
  return Finish(method, SetRdmError(result, kRdmOk, 0, {}, info_->source));
}

// ---- Failures

ResultCode LmrRecordBase::Finish(std::string_view method, ResultCode result) {
  return Epilogue(info_->logName, method, result, info_->source);
}

ResultCode LmrRecordBase::FinishChange(std::string_view method, ResultCode result) {
  if (result != kOk) AbortTransaction();
  return Finish(method, result);
}

ResultCode LmrRecordBase::FinishStep(std::string_view method, ResultCode result) {
  return (info_->inherited & LmrClassInfo::kSteps) != 0 ? result : Finish(method, result);
}

ResultCode LmrRecordBase::Adopt(const LmrObject& other, ResultCode result) {
  if (LmrIsFailure(result)) error_ = other.GetError();
  return result;
}

}  // namespace tarnel
