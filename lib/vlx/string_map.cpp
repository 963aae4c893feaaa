/*
 * Stores associations in a vector of singly linked chains: a hash of the key picks the chain,
 * which is then searched from its front. Iteration needs no state in the map, because a position
 * packs the bucket and the place in its chain into one number. Changes to the chains must keep
 * count_ in step, since the start of an iteration depends on it.
 */
#include "lib/vlx/string_map.h"

#include <algorithm>
#include <iterator>

namespace tarnel {
namespace {

// A position is the bucket, counted from 1, above the place in its chain.
constexpr int kBucketShift = 32;

template <typename Chain>
auto FindIn(Chain& chain, std::string_view key) {
  return std::find_if(chain.begin(), chain.end(),
                      [&](const auto& entry) { return entry.key == key; });
}

}  // namespace

void CMapStringToDWORD::InitHashTable(size_t size) {
  // A key's bucket depends on the number of buckets, so a filled map is left as it is. Size 0 is
  // ignored because BucketOf divides by the size.
  if (count_ == 0 && size > 0) buckets_.resize(size);
}

size_t CMapStringToDWORD::BucketOf(std::string_view key) const {
  uint16_t hash = 0;
  // The hash wraps at 16 bits. "AB" gives 65 * 33 + 66 = 2211, which is bucket 1 of 17.
  for (const char c : key) hash = static_cast<uint16_t>(hash * 33 + c);
  return hash % buckets_.size();
}

bool CMapStringToDWORD::Lookup(std::string_view key, uint32_t& value) const {
  const Chain& chain = buckets_[BucketOf(key)];
  const auto found = FindIn(chain, key);
  if (found == chain.end()) return false;
  value = found->value;
  return true;
}

uint32_t& CMapStringToDWORD::operator[](std::string_view key) {
  Chain& chain = buckets_[BucketOf(key)];
  if (const auto found = FindIn(chain, key); found != chain.end()) return found->value;
  ++count_;
  // List nodes do not move, so references to other values survive the insertion.
  return chain.emplace_front(Association{std::string(key)}).value;
}

bool CMapStringToDWORD::RemoveKey(std::string_view key) {
  const size_t removed =
      buckets_[BucketOf(key)].remove_if([&](const Association& entry) { return entry.key == key; });
  count_ -= removed;
  return removed > 0;
}

void CMapStringToDWORD::RemoveAll() {
  // The number of buckets stays as it was.
  for (Chain& chain : buckets_) chain.clear();
  count_ = 0;
}

CMapStringToDWORD::Position CMapStringToDWORD::FirstFrom(size_t bucket) const {
  while (bucket < buckets_.size() && buckets_[bucket].empty()) ++bucket;
  // Counting buckets from 1 keeps 0 free for the end: bucket 0 gives 0x100000000.
  return bucket < buckets_.size() ? Position{bucket + 1} << kBucketShift : 0;
}

void CMapStringToDWORD::GetNextAssoc(Position& position, std::string& key, uint32_t& value) const {
  if (position == kBeforeStart) position = FirstFrom(0);
  const size_t bucket = (position >> kBucketShift) - 1;
  const Chain& chain = buckets_[bucket];
  const auto entry = std::next(chain.begin(), static_cast<uint32_t>(position));
  key = entry->key;
  value = entry->value;
  // The low half counts along the chain; behind its last entry the next filled bucket follows, or
  // 0.
  position = std::next(entry) == chain.end() ? FirstFrom(bucket + 1) : position + 1;
}

}  // namespace tarnel
