// The shape that all record classes share. A class adds only what sets it apart: its record, its
// filter, an LmrClassInfo, and the hooks that choose its access and check its changes.
//
//   LmrOcrZone zones;
//   zones.filter = {.ownerId = headerId, .page = 1};
//   TARNEL_TRY(zones.Open(database, kOpenUpdate));
//   LmrCloseGuard guard(zones);
//   TARNEL_TRY(zones.Find());
//   TARNEL_TRY(zones.Read());
//   zones.record.values.left = 10;
//   TARNEL_TRY(zones.Write(kKeepOpen));
//   return zones.Close(kCloseEnd);
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

#include "lib/lmr/lmrdate.h"
#include "lib/lmr/lmrobj.h"
#include "platform/os/bytes.h"

namespace tarnel {

// What a number field of a record holds while nobody has given it a value.
inline constexpr int16_t kLmrNotSet = 9999;

struct LmrClassInfo {
  // Operations that a class leaves to LmrObject. Their failures get no line under its name.
  enum Inherited : uint8_t { kSteps = 1, kAdd = 2, kDelete = 4 };

  std::string_view name;            // Names the transactions.
  std::string_view logName = name;  // Stands before "::" in the error log.
  RdmRecordType type;
  SourceLine source;  // SourceLine::Here(): the class's own file is named in the log.

  LmrLockMask addLocks = 0;     // What the write mask gains for the time of Add...
  LmrLockMask deleteLocks = 0;  // ...and of Delete.
  bool strictCommit = false;    // Add and Delete refuse kKeepOpen without kOpenUpdate.
  unsigned inherited = 0;
};

// The part of LmrRecord that does not depend on the record's type.
class LmrRecordBase : public LmrObject {
 public:
  // The outermost Open chooses the access, so the filter is set before it.
  ResultCode Open(LmrDatabase& database, LmrOpenMode mode) override;

  // Goes straight to the filter's key or address; without one it is First.
  ResultCode Find() override;

  // On an object that stands nowhere and has a key or address to go to, these are Find.
  ResultCode Next() override;
  ResultCode Prev() override;

  ResultCode Add(LmrCommit commit) override;
  ResultCode Delete(LmrCommit commit) override;

 protected:
  // `info` is a constant of the class's source file.
  explicit LmrRecordBase(const LmrClassInfo& info)
      : LmrObject(info.name, info.type), info_(&info) {}

  // ---- Hooks

  // Calls one of the three below, as the filter asks. Without a call, access is by record type.
  virtual ResultCode ChooseAccess() { return kOk; }

  virtual ResultCode CheckAdd(LmrCommit /*commit*/) { return kOk; }
  virtual ResultCode CheckDelete(LmrCommit /*commit*/) { return kOk; }

  // Deletes what hangs off the record, leaving the transaction open.
  virtual ResultCode DeleteDependents() { return kOk; }

  virtual ResultCode Store(LmrCommit commit) { return LmrObject::Add(commit); }

  // ---- For ChooseAccess. A value of 0 changes nothing. They answer kOk.

  ResultCode AccessByKey(RdmKeyField field, int32_t value);
  ResultCode AccessByKey(RdmKeyField field, std::span<const std::byte> value);
  ResultCode AccessByAddress(LmrId address);
  ResultCode AccessBySet(RdmSet set, LmrId owner);

  // The same, for a set that is walked under a lock on its owner's type. Both masks gain that lock;
  // the one that the open mode uses must hold it already (see RequireLocks).
  ResultCode AccessByOwner(LmrSetLink link, LmrLockMask ownerLock);

  // Whether there is a key or an address to go to.
  bool IsDirect() const { return byAddress_ || access_.mode == Access::kByKey; }

  // ---- For the checks. A refusal is kErrNotAllowed, recorded.

  // kKeepOpen needs kOpenUpdate.
  ResultCode RequireUpdateMode(LmrCommit commit, SourceLine where = SourceLine::Here());

  // An object opened for update has its locks by now, so its write mask must hold `locks` already.
  ResultCode RequireWriteLocks(LmrLockMask locks, SourceLine where = SourceLine::Here());

  // The same, and for the read mask of an object opened read-only.
  ResultCode RequireLocks(LmrLockMask locks, SourceLine where = SourceLine::Here());

  // ---- For the class's own operations

  // The epilogue under the class's name.
  ResultCode Finish(std::string_view method, ResultCode result);

  // The same, after AbortTransaction if `result` is not kOk.
  ResultCode FinishChange(std::string_view method, ResultCode result);

  // Takes over the failure of another object, if `result` is one, and returns `result`.
  ResultCode Adopt(const LmrObject& other, ResultCode result);

  // Deletes the records of another class that pass `filter`, under this object's write mask. An
  // empty filter selects nothing.
  template <typename Class>
  ResultCode DeleteAll(const typename Class::Filter& filter, LmrCommit commit = kKeepOpen) {
    Class dependents;
    dependents.filter = filter;
    return DeleteMatches(dependents, commit);
  }

  // A whole date or time setter, with its failure under the name `method`.
  ResultCode SetDateTime(std::string_view method, LmrDateTime& field, std::string_view text,
                         std::string_view picture, PictureKind kind);

  const LmrClassInfo& info() const { return *info_; }

 private:
  ResultCode ResetAccess();
  ResultCode DeleteMatches(LmrObject& dependents, LmrCommit commit);
  ResultCode FinishStep(std::string_view method, ResultCode result);

  const LmrClassInfo* info_;
  bool byAddress_ = false;
};

// A record that holds its own address as `id`, and a `stamp`: Add writes both and Read checks both.
template <typename Record>
concept LmrStamped = requires(Record record) {
  Record::kStamp;
  record.id;
  record.stamp;
};

// A filter's fields that are 0 or empty accept anything.
template <std::integral Value>
constexpr bool LmrAccepts(Value wanted, std::type_identity_t<Value> value) {
  return wanted == 0 || wanted == value;
}
constexpr bool LmrAccepts(std::string_view wanted, std::string_view value) {
  return wanted.empty() || wanted == value;
}
constexpr bool LmrAcceptsAny(uint32_t wantedBits, uint32_t bits) {
  return wantedBits == 0 || (wantedBits & bits) != 0;
}

// `FilterType` has operator== and `bool Matches(const RecordType&) const`. Objects can be copied; a
// copy of an open one is closed on its own.
template <os::Storable RecordType, std::regular FilterType>
class LmrRecord : public LmrRecordBase {
 public:
  using Record = RecordType;
  using Filter = FilterType;

  bool HasFilter() const override { return filter != Filter{}; }
  bool MatchesFilter() const override { return filter.Matches(record); }

  ResultCode Read() override {
    if constexpr (LmrStamped<Record>) {
      return Finish("Read", ReadStamped());
    } else {
      return LmrObject::Read();
    }
  }

  alignas(std::max_align_t) Record record{};
  Filter filter{};

 protected:
  using LmrRecordBase::LmrRecordBase;

  std::span<std::byte> RecordBuffer() override { return os::WritableBytesOf(record); }

  ResultCode Store(LmrCommit commit) override {
    if constexpr (LmrStamped<Record>) {
      // The address is known only once the record exists.
      LmrId address = 0;
      TARNEL_TRY(LmrRecordBase::Store(kKeepOpen));
      TARNEL_TRY(GetCurrentRecord(address));
      record.id = address;
      record.stamp = Record::kStamp;
      return LmrObject::Write(commit);
    } else {
      return LmrRecordBase::Store(commit);
    }
  }

  ResultCode ReadStamped() requires LmrStamped<Record> {
    TARNEL_TRY(LmrObject::Read());
    TARNEL_TRY(Require(record.id == readAddress(), kErrWrongAddress, info().source));
    return Require(record.stamp == Record::kStamp, kErrWrongStamp, info().source);
  }
};

}  // namespace tarnel
