// Navigation and changes, in terms of the orders of row.h.
#include "platform/rdm/cursor.h"

#include <algorithm>
#include <utility>

#include "platform/rdm/protocol.h"

namespace tarnel::rdm {
namespace {

// Beyond this many the oldest place is dropped, and a deleted record that stood there can no
// longer bring its positions back.
constexpr size_t kPlacesRemembered = 256;

Direction DirectionOf(Step step) {
  return step == Step::kFirst || step == Step::kNext ? Direction::kForward : Direction::kBackward;
}

bool Restarts(Step step) { return step == Step::kFirst || step == Step::kLast; }

bool Fits(RdmRecordType type, std::span<const std::byte> record) {
  return RdmIsRecordType(type) && record.size() == RdmRecord(type).size;
}

}  // namespace

void Cursor::SetStableTypes(uint32_t types) {
  stableTypes_ = types;
  loaded_ = false;
}

// Fetches only when row_ does not hold the current record already. One that has vanished since is
// reported like having no current record at all.
RdmStatus Cursor::Load() {
  if (!hasCurrent_) return kRdmNoCurrent;
  if (loaded_) return kRdmOk;
  const RdmStatus status = workspace_.Fetch(address_, row_);
  loaded_ = status == kRdmOk;
  return status == kRdmNoSuchRecord ? kRdmNoCurrent : status;
}

RdmStatus Cursor::Load(RdmRecordType type) {
  TARNEL_TRY(Load());
  return row_.Type() == type ? kRdmOk : kRdmWrongType;
}

// Swaps instead of copying, so afterwards `row` holds the former contents of row_ and must not be
// used as the new record.
void Cursor::MakeCurrent(Row& row) {
  std::swap(row_, row);
  address_ = row_.address;
  hasCurrent_ = loaded_ = true;
  Remember(row_);
}

void Cursor::Remember(const Row& row) {
  // Repeated changes to one record update its entry. A record returned to later gets a second
  // entry in front of the old one, and a search from the front finds the newest place.
  if (!places_.empty() && places_.front().address == row.address) {
    places_.front().values = row.values;
    return;
  }
  if (places_.size() == kPlacesRemembered) places_.pop_back();
  places_.push_front({row.address, row.values, {}});
}

// Moves the positions in the row's key and sets to it.
void Cursor::StandOn(const Row& row) {
  StandInKey(row);
  for (const RdmSetInfo& set : kRdmSets) {
    if (set.member != row.Type()) continue;
    const std::string& owner = row.values[OrderOf(set).index];
    // An empty owner value means the record is in no set of this kind, and the position there
    // stays as it is.
    if (!owner.empty()) sets_[set.set] = {DecodeInt(owner), row.address};
  }
}

void Cursor::StandInKey(const Row& row) {
  if (const RdmKeyInfo* key = FindKeyOf(row.Type())) {
    keys_[key->field] = row.PlaceIn(OrderOf(*key).index);
  }
}

// Takes the place from row_, so it may run only after MoveTo has made the found record current.
// The value is kept apart because row_ may change before ReadKey is called.
void Cursor::ArriveInKey(const RdmKeyInfo& key) {
  const size_t index = OrderOf(key).index;
  keys_[key.field] = row_.PlaceIn(index);
  lastKey_ = &key;
  lastKeyValue_ = row_.values[index];
}

RdmStatus Cursor::MoveTo(Order order, const Place& from, Direction direction,
                         const std::string* value) {
  // Seeking into candidate_ leaves the current record alone when nothing is found or the value
  // differs.
  TARNEL_TRY(workspace_.Seek(order, from, direction, candidate_));
  if (value != nullptr && candidate_.values[order.index] != *value) return kRdmNotFound;
  MakeCurrent(candidate_);
  return kRdmOk;
}

RdmStatus Cursor::GetCurrent(RdmAddress& address) const {
  if (!hasCurrent_) return kRdmEndOfSet;
  address = address_;
  return kRdmOk;
}

RdmStatus Cursor::SetCurrent(RdmAddress address) {
  // The short cut is limited to stable types, since another task may have changed or deleted a
  // record of any other type.
  if (loaded_ && address == address_ && (stableTypes_ & TypeBit(row_.Type())) != 0) return kRdmOk;

  // The address is kept even if the fetch fails: StepInType goes on from it after a deletion.
  address_ = address;
  hasCurrent_ = loaded_ = false;
  if (address == 0) return kRdmOk;
  const RdmStatus status = workspace_.Fetch(address, row_);
  hasCurrent_ = loaded_ = status == kRdmOk;
  if (status == kRdmOk) Remember(row_);
  if (status == kRdmNoSuchRecord) {
    // Whoever deleted it, the positions go back to where it stood.
    const auto gone = std::ranges::find(places_, address, &Row::address);
    if (gone != places_.end()) StandOn(*gone);
  }
  return status;
}

RdmStatus Cursor::Read(RdmRecordType type, std::span<std::byte> record) {
  if (!Fits(type, record)) return kRdmBadArgument;
  TARNEL_TRY(Load(type));
  std::ranges::copy(row_.record, record.begin());
  return kRdmOk;
}

RdmStatus Cursor::ChooseType(RdmRecordType type) {
  if (!RdmIsRecordType(type)) return kRdmBadArgument;
  scanType_ = type;
  return kRdmOk;
}

RdmStatus Cursor::StepInType(Step step) {
  if (scanType_ == kRecNone) return kRdmNoCurrent;
  const Direction direction = DirectionOf(step);
  // An address of another type gives no place in this scan, so the step starts at an end: next at
  // the first record, prev at the last.
  const bool restart = Restarts(step) || RdmAddressType(address_) != scanType_;
  return MoveTo({scanType_, kByAddress}, restart ? Start(direction) : Place{"", address_},
                direction);
}

RdmStatus Cursor::SetOwner(RdmSet set) {
  const RdmSetInfo* info = FindSet(set);
  if (info == nullptr) return kRdmBadArgument;
  TARNEL_TRY(Load(info->owner));
  // Clears the member too, so the next step begins at an end of the new owner's set.
  sets_[set] = {.owner = address_};
  return kRdmOk;
}

RdmStatus Cursor::SetCurrentMember(RdmSet set, RdmAddress address) {
  const RdmSetInfo* info = FindSet(set);
  if (info == nullptr) return kRdmBadArgument;
  if (address != 0 && RdmAddressType(address) != info->member) return kRdmNotAMember;

  const RdmStatus status = SetCurrent(address);
  // A deleted record is let through: SetCurrent puts the owner back from the remembered place, and
  // the next step can go on from there. The status still reaches the caller.
  if (status != kRdmOk && status != kRdmNoSuchRecord) return status;
  if (hasCurrent_) {
    const std::string& owner = row_.values[OrderOf(*info).index];
    if (owner.empty()) return kRdmNotAMember;
    sets_[set].owner = DecodeInt(owner);
  }
  sets_[set].member = address;
  return status;
}

RdmStatus Cursor::StepInSet(RdmSet set, Step step) {
  const RdmSetInfo* info = FindSet(set);
  if (info == nullptr) return kRdmBadArgument;
  SetPosition& position = sets_[set];
  if (position.owner == 0) return kRdmNoCurrent;

  const Direction direction = DirectionOf(step);
  const std::string owner = EncodeInt(position.owner);
  const bool restart = Restarts(step) || position.member == 0;
  // Members of different owners lie in one order, by owner and then by address, so a step past the
  // last member can land on another owner's. Comparing with `owner` turns that into the end of the
  // set, and the position stays on the last member.
  const RdmStatus status =
      MoveTo(OrderOf(*info), restart ? Start(direction, owner) : Place{owner, position.member},
             direction, &owner);
  if (status == kRdmOk) position.member = address_;
  return status == kRdmNotFound ? kRdmEndOfSet : status;
}

RdmStatus Cursor::CountMembers(RdmSet set, int32_t& count) {
  const RdmSetInfo* info = FindSet(set);
  if (info == nullptr) return kRdmBadArgument;
  const RdmAddress owner = sets_[set].owner;
  if (owner == 0) return kRdmNoCurrent;
  return workspace_.Count(OrderOf(*info), EncodeInt(owner), count);
}

RdmStatus Cursor::TakeKeyOfCurrent() {
  TARNEL_TRY(Load());
  StandInKey(row_);
  return kRdmOk;
}

RdmStatus Cursor::FindByKey(RdmKeyField field, std::span<const std::byte> value) {
  const RdmKeyInfo* key = FindKey(field);
  if (key == nullptr || (key->kind == RdmKeyInfo::kInt32 && value.size() < key->size)) {
    return kRdmBadArgument;
  }
  // The position is set before the search, so a failed find still leaves it where the value would
  // be. With keys 5 and 9, finding 7 fails, and the next step forward gives 9.
  Place& position = keys_[field] = Start(Direction::kForward, EncodeKey(*key, value));
  TARNEL_TRY(MoveTo(OrderOf(*key), position, Direction::kForward, &position.value));
  ArriveInKey(*key);
  return kRdmOk;
}

RdmStatus Cursor::StepInKey(RdmKeyField field, Step step) {
  const RdmKeyInfo* key = FindKey(field);
  if (key == nullptr) return kRdmBadArgument;
  if (Restarts(step)) keys_.erase(field);

  const Order order = OrderOf(*key);
  const Direction direction = DirectionOf(step);
  // Without a position, next acts as first and prev as last.
  const auto position = keys_.find(field);
  TARNEL_TRY(
      MoveTo(order, position == keys_.end() ? Start(direction) : position->second, direction));
  ArriveInKey(*key);
  return kRdmOk;
}

RdmStatus Cursor::ReadKey(std::span<std::byte> value) const {
  if (lastKey_ == nullptr) return kRdmNoCurrent;
  if (value.size() < lastKey_->size) return kRdmBadArgument;
  DecodeKey(*lastKey_, lastKeyValue_, value);
  return kRdmOk;
}

// Gives `row` its new content and key, unless another record has that key for itself.
RdmStatus Cursor::Fill(RdmRecordType type, std::span<const std::byte> record, Row& row) {
  row.record.assign(record.begin(), record.end());
  const RdmKeyInfo* key = FindKeyOf(type);
  if (key == nullptr) return kRdmOk;

  const Order order = OrderOf(*key);
  const std::string value = EncodeKey(*key, record.subspan(key->offset, key->size));
  // A record that keeps its key is not checked, for it would find itself and be refused as its own
  // duplicate.
  if (key->unique && value != row.values[order.index]) {
    const RdmStatus status =
        workspace_.Seek(order, Start(Direction::kForward, value), Direction::kForward, candidate_);
    if (status == kRdmOk && candidate_.values[order.index] == value) return kRdmDuplicate;
    if (status != kRdmOk && status != kRdmNotFound) return status;
  }
  row.values[order.index] = value;
  return kRdmOk;
}

RdmStatus Cursor::Create(RdmRecordType type, std::span<const std::byte> record) {
  if (!Fits(type, record)) return kRdmBadArgument;
  Row row;
  // Comes before the address is taken, so that a refused record uses up none.
  TARNEL_TRY(Fill(type, record, row));
  TARNEL_TRY(workspace_.NewAddress(type, row.address));
  workspace_.Put(row);
  MakeCurrent(row);
  return kRdmOk;
}

RdmStatus Cursor::Write(RdmRecordType type, std::span<const std::byte> record) {
  if (!Fits(type, record)) return kRdmBadArgument;
  TARNEL_TRY(Load(type));
  // Changes a copy, so a refused write leaves the current record intact. The copy also carries
  // over the address and the set memberships.
  Row row = row_;
  TARNEL_TRY(Fill(type, record, row));
  workspace_.Put(row);
  MakeCurrent(row);
  return kRdmOk;
}

RdmStatus Cursor::Delete() {
  TARNEL_TRY(Load());
  workspace_.Erase(address_);
  hasCurrent_ = loaded_ = false;
  // With its place remembered and address_ unchanged, a later step in the type goes on from here,
  // and setting this address again restores the key and set positions.
  Remember(row_);
  return kRdmOk;
}

RdmStatus Cursor::Connect(RdmSet set) {
  const RdmSetInfo* info = FindSet(set);
  if (info == nullptr) return kRdmBadArgument;
  TARNEL_TRY(Load(info->member));
  const size_t index = OrderOf(*info).index;
  if (row_.IsIn(index)) return kRdmAlreadyMember;

  SetPosition& position = sets_[set];
  // The owner is fetched only to learn that it still exists; a record must not join the set of a
  // deleted one.
  if (const RdmStatus status = workspace_.Fetch(position.owner, candidate_)) {
    return status == kRdmNoSuchRecord ? kRdmNoCurrent : status;
  }
  row_.values[index] = EncodeInt(position.owner);
  workspace_.Put(row_);
  Remember(row_);
  position.member = address_;
  return kRdmOk;
}

}  // namespace tarnel::rdm
