// LmrObject: finding and reading records by type, by set and by key.
#include <algorithm>
#include <array>

#include "lib/lmr/lmrobj.h"
#include "lib/lmr/scoped_value.h"

namespace tarnel {
namespace {

constexpr size_t kMaxKeySize = 64;

}  // namespace

// What differs between going forward and going back.
struct LmrObject::Direction {
  ResultCode (LmrObject::*startRec)();
  ResultCode (LmrObject::*stepRec)();
  ResultCode (LmrObject::*step)();
  decltype(&RdmRecordFirst) typeStart;
  decltype(&RdmRecordNext) typeStep;
  decltype(&RdmSetFirst) setStart, setStep;
  decltype(&RdmKeyFirst) keyStart, keyStep;
};

const LmrObject::Direction LmrObject::kForward = {
    &LmrObject::FirstRec, &LmrObject::NextRec, &LmrObject::Next, RdmRecordFirst, RdmRecordNext,
    RdmSetFirst,          RdmSetNext,          RdmKeyFirst,      RdmKeyNext};
const LmrObject::Direction LmrObject::kBackward = {
    &LmrObject::LastRec, &LmrObject::PrevRec, &LmrObject::Prev, RdmRecordLast, RdmRecordPrev,
    RdmSetLast,          RdmSetPrev,          RdmKeyLast,       RdmKeyPrev};

// ---- Filtered navigation

ResultCode LmrObject::First() {
  return Navigate("First", [this] { return FirstMatch(kForward); });
}

ResultCode LmrObject::Last() {
  return Navigate("Last", [this] { return FirstMatch(kBackward); });
}

ResultCode LmrObject::Next() {
  return Navigate("Next", [this] { return NextMatch(kForward); });
}

ResultCode LmrObject::Prev() {
  return Navigate("Prev", [this] { return NextMatch(kBackward); });
}

ResultCode LmrObject::Find() {
  return Navigate("Find", [this] {
    TARNEL_TRY(FindRec());
    return access_.mode == Access::kByKey ? SkipToMatch(kForward) : kOk;
  });
}

ResultCode LmrObject::Navigate(std::string_view method, const Operation& operation,
                               SourceLine where) {
  const auto locked = [&] {
    if (IsTransactional()) {
      TARNEL_TRY(StartTransaction());
      TARNEL_TRY(WriteLock());
    }
    return HoldingLocks(operation);
  };
  return Run(method, std::cref(locked), where);
}

ResultCode LmrObject::FirstMatch(const Direction& direction) {
  TARNEL_TRY((this->*direction.startRec)());
  if (!HasFilter()) return kOk;
  TARNEL_TRY(Read());
  if (MatchesFilter()) return kOk;

  // From the end of the key, the records with the wanted value are yet to come.
  const ScopedValue unbounded(access_.keyValue, {});
  return (this->*direction.step)();
}

ResultCode LmrObject::NextMatch(const Direction& direction) {
  TARNEL_TRY((this->*direction.stepRec)());
  return SkipToMatch(direction);
}

ResultCode LmrObject::SkipToMatch(const Direction& direction) {
  for (;;) {
    TARNEL_TRY(CheckKeyBound());
    if (!HasFilter()) return kOk;
    TARNEL_TRY(Read());
    if (MatchesFilter()) return kOk;
    TARNEL_TRY((this->*direction.stepRec)());
  }
}

ResultCode LmrObject::CheckKeyBound() {
  if (access_.mode != Access::kByKey || access_.keyValue.empty()) return kOk;
  std::array<std::byte, kMaxKeySize> key{};
  TARNEL_TRY(Check(RdmKeyRead(key, task(), kDatabaseNumber)));
  const bool within = std::ranges::mismatch(access_.keyValue, key).in1 == access_.keyValue.end();
  return within ? kOk : LMR_NOT_FOUND;
}

// ---- The bare steps

ResultCode LmrObject::FirstRec() {
  return Position("FirstRec", [this] { return GoToStart(kForward); });
}

ResultCode LmrObject::LastRec() {
  return Position("LastRec", [this] { return GoToStart(kBackward); });
}

ResultCode LmrObject::NextRec() {
  return Position("NextRec", [this] { return Step(kForward); });
}

ResultCode LmrObject::PrevRec() {
  return Position("PrevRec", [this] { return Step(kBackward); });
}

ResultCode LmrObject::FindRec() {
  return Position("FindRec", [this] { return GoToTarget(); });
}

ResultCode LmrObject::Position(std::string_view method, const Operation& operation,
                               SourceLine where) {
  return Run(
      method, [&] { return UnderReadLock(operation); }, where);
}

ResultCode LmrObject::GoToStart(const Direction& direction) {
  if (access_.mode == Access::kByType) {
    return Arrive(direction.typeStart(recordType_, task(), kDatabaseNumber), kRdmNotFound);
  }
  if (access_.mode == Access::kByKey) {
    return Arrive(direction.keyStart(access_.keyField, task(), kDatabaseNumber), kRdmNotFound);
  }
  const auto [set, owner] = access_.link;
  TARNEL_TRY(Check(RdmSetCurrent(owner, task(), kDatabaseNumber), owner));
  const RdmStatus status = RdmSetOwner(set, task(), kDatabaseNumber);
  if (status == kRdmWrongType) return LMR_NOT_FOUND;
  TARNEL_TRY(Check(status));
  return Arrive(direction.setStart(set, task(), kDatabaseNumber), kRdmEndOfSet);
}

ResultCode LmrObject::Step(const Direction& direction) {
  if (!positioned_) return (this->*direction.startRec)();

  // Other objects move the engine's position too. From a deleted record the step just goes on.
  const RdmStatus status = ReturnToPosition();
  if (status != kRdmNoSuchRecord) TARNEL_TRY(Check(status, positionAddress_));

  if (access_.mode == Access::kBySet) {
    return Arrive(direction.setStep(access_.link.set, task(), kDatabaseNumber), kRdmEndOfSet);
  }
  if (access_.mode == Access::kByKey) {
    if (status == kRdmOk && positionAddress_ != 0) {
      TARNEL_TRY(Check(RdmOrdinal129(task(), kDatabaseNumber)));
    }
    return Arrive(direction.keyStep(access_.keyField, task(), kDatabaseNumber), kRdmNotFound);
  }
  TARNEL_TRY(Check(RdmRecordSet(recordType_, task(), kDatabaseNumber)));
  return Arrive(direction.typeStep(task(), kDatabaseNumber), kRdmNotFound);
}

ResultCode LmrObject::GoToTarget() {
  positioned_ = true;
  if (access_.mode == Access::kByKey) {
    positionAddress_ = 0;  // A Read after a miss must not fetch an earlier hit.
    return Arrive(RdmKeyFind(access_.keyField, access_.keyValue, task(), kDatabaseNumber),
                  kRdmNotFound);
  }
  if (RdmAddressType(positionAddress_) != recordType_) return LMR_NOT_FOUND;
  if (access_.mode == Access::kBySet) return Arrive(ReturnToPosition(), kRdmNoSuchRecord);

  const RdmStatus status = RetryWhileBusy([this] { return ReturnToPosition(); }, positionAddress_);
  return RdmIsBusy(status) ? kErrEngine : Arrive(status, kRdmNoSuchRecord);
}

RdmStatus LmrObject::ReturnToPosition() {
  if (access_.mode == Access::kBySet) {
    const RdmStatus status =
        RdmSetCurrentMember(access_.link.set, positionAddress_, task(), kDatabaseNumber);
    if (status != kRdmNotAMember) return status;
  }
  return RdmSetCurrent(positionAddress_, task(), kDatabaseNumber);
}

// `status` is the answer to a step, and `atEnd` the one that stands for "no record".
ResultCode LmrObject::Arrive(RdmStatus status, RdmStatus atEnd, SourceLine where) {
  if (status == atEnd) return LMR_NOT_FOUND;
  TARNEL_TRY(Check(status, 0, where));
  positioned_ = true;
  const RdmStatus current = RdmGetCurrent(positionAddress_, task(), kDatabaseNumber);
  if (current == kRdmEndOfSet) return SetRdmError(LMR_NOT_FOUND, current);
  return Check(current);
}

// ---- Reading

ResultCode LmrObject::Read() {
  return Run("Read", [this] {
    TARNEL_TRY(Require(!RecordBuffer().empty(), kErrNoRecordBuffer));
    return HoldingLocks([this] {
      if (!positioned_) TARNEL_TRY(FirstRec());
      return UnderReadLock([this] { return Fetch(); });
    });
  });
}

ResultCode LmrObject::Fetch() {
  if (RdmAddressType(positionAddress_) != recordType_) return LMR_NOT_FOUND;
  const auto makeCurrent = [this] {
    return RdmSetCurrent(positionAddress_, task(), kDatabaseNumber);
  };
  TARNEL_TRY(CheckRetried(RetryWhileBusy(makeCurrent, positionAddress_), positionAddress_));
  TARNEL_TRY(Check(RdmOrdinal129(task(), kDatabaseNumber)));
  TARNEL_TRY(Check(RdmReadRecord(recordType_, RecordBuffer(), task(), kDatabaseNumber)));
  return Check(RdmGetCurrent(readAddress_, task(), kDatabaseNumber));
}

}  // namespace tarnel
