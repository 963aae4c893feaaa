// Merging a task's changes into what the store answers.
#include "platform/rdm/workspace.h"

#include <iterator>

namespace tarnel::rdm {

RdmStatus Workspace::Fetch(RdmAddress address, Row& row) {
  const auto changed = changes_.rows.find(address);
  // No entry means that the task hasn't touched the record; an entry without a row is a deletion
  // and must hide what the store still has.
  if (changed == changes_.rows.end()) return store_.Fetch(address, row);
  const std::optional<Row>& content = changed->second;
  if (!content) return kRdmNoSuchRecord;
  row = *content;
  return kRdmOk;
}

const Row* Workspace::SeekChanged(Order order, const Place& from, Direction direction) const {
  const auto entry = places_.find(order);
  if (entry == places_.end()) return nullptr;
  const std::set<Place>& places = entry->second;

  const bool forward = direction == Direction::kForward;
  // Both ways leave out `from` itself. With places 10, 20 and 30 and `from` at 20, upper_bound
  // gives 30, while lower_bound gives 20, whose predecessor 10 is the answer backward.
  const auto bound = forward ? places.upper_bound(from) : places.lower_bound(from);
  if (bound == (forward ? places.end() : places.begin())) return nullptr;
  const std::optional<Row>& row = changes_.rows.at((forward ? bound : std::prev(bound))->address);
  return row ? &*row : nullptr;
}

RdmStatus Workspace::Seek(Order order, const Place& from, Direction direction, Row& row) {
  const Row* changed = SeekChanged(order, from, direction);
  const auto comesFirst = [&](const Row& stored) {
    return changed == nullptr ||
           Precedes(stored.PlaceIn(order.index), changed->PlaceIn(order.index), direction);
  };
  // The stored version of a changed row is out of date and is passed over, unless it already lies
  // at or beyond the changed candidate, where no later row can win.
  const RdmStatus status = store_.Scan(order, from, direction, row, [&](const Row& stored) {
    return !changes_.rows.contains(stored.address) || !comesFirst(stored);
  });

  // A stored row that still comes first is an unchanged one, or the scan would have gone on.
  // Errors other than kRdmNotFound are returned even if there is a candidate.
  if (changed != nullptr && (status == kRdmNotFound || (status == kRdmOk && !comesFirst(row)))) {
    row = *changed;
    return kRdmOk;
  }
  return status;
}

RdmStatus Workspace::Count(Order order, const std::string& value, int32_t& count) {
  const Place first = Start(Direction::kForward, value);
  const std::set<Place>& changed = places_[order];
  // Counts the changed rows with `value`. The scan adds the stored ones, but not those with an
  // entry in the changes: they are counted here or no longer apply.
  auto total = std::distance(changed.upper_bound(first),
                             changed.upper_bound(Start(Direction::kBackward, value)));
  Row row;
  const RdmStatus status =
      store_.Scan(order, first, Direction::kForward, row, [&](const Row& stored) {
        if (stored.values[order.index] != value) return true;
        if (!changes_.rows.contains(stored.address)) ++total;
        return false;
      });
  if (status != kRdmOk && status != kRdmNotFound) return status;
  count = static_cast<int32_t>(total);
  return kRdmOk;
}

RdmStatus Workspace::NewAddress(RdmRecordType type, RdmAddress& address) {
  RdmAddress last = 0;
  if (const auto known = changes_.lastAddresses.find(type); known != changes_.lastAddresses.end()) {
    last = known->second;
  } else {
    TARNEL_TRY(store_.LastAddress(type, last));
  }
  // The type is part of the address, so a step past the type's last address lands in another type.
  if (RdmAddressType(last + 1) != type) return kRdmNoSpace;
  address = changes_.lastAddresses[type] = last + 1;
  return kRdmOk;
}

void Workspace::Put(const Row& row) {
  // The old places must go while the old row is still there to name them; a changed value would
  // otherwise leave a stale place behind.
  Erase(row.address);
  for (const Order order : OrdersOf(row.Type())) {
    if (row.IsIn(order.index)) places_[order].insert(row.PlaceIn(order.index));
  }
  changes_.rows[row.address] = row;
}

void Workspace::Erase(RdmAddress address) {
  // For an untouched address this creates the empty entry that stands for a deletion.
  std::optional<Row>& row = changes_.rows[address];
  if (!row) return;
  for (const Order order : OrdersOf(row->Type())) places_[order].erase(row->PlaceIn(order.index));
  row.reset();
}

RdmStatus Workspace::Commit(const std::function<RdmStatus()>& confirm) {
  const RdmStatus status = store_.Commit(changes_, confirm);
  if (status == kRdmOk) Discard();
  return status;
}

void Workspace::Discard() {
  changes_ = {};
  places_.clear();
}

}  // namespace tarnel::rdm
