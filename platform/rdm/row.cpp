// The orders of the schema and the encoding of their values.
#include "platform/rdm/row.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace tarnel::rdm {
namespace {

constexpr uint32_t kSignBit = 0x80000000;
constexpr size_t kLongestValue = std::ranges::max(kRdmKeys, {}, &RdmKeyInfo::size).size;

template <typename Table, typename Value, typename Member>
const typename Table::value_type* Find(const Table& table, Value value, Member member) {
  const auto found = std::ranges::find(table, value, member);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

const RdmKeyInfo* FindKey(RdmKeyField field) { return Find(kRdmKeys, field, &RdmKeyInfo::field); }
const RdmKeyInfo* FindKeyOf(RdmRecordType type) { return Find(kRdmKeys, type, &RdmKeyInfo::type); }
const RdmSetInfo* FindSet(RdmSet set) { return Find(kRdmSets, set, &RdmSetInfo::set); }

Order OrderOf(const RdmKeyInfo& key) { return {key.type, 0}; }

Order OrderOf(const RdmSetInfo& set) {
  size_t index = FindKeyOf(set.member) == nullptr ? 0 : 1;
  for (const RdmSetInfo& other : kRdmSets) {
    if (other.member == set.member && other.set < set.set) ++index;
  }
  return {set.member, index};
}

std::vector<Order> OrdersOf(RdmRecordType type) {
  std::vector<Order> orders = {{type, kByAddress}};
  if (const RdmKeyInfo* key = FindKeyOf(type)) orders.push_back(OrderOf(*key));
  for (const RdmSetInfo& set : kRdmSets) {
    if (set.member == type) orders.push_back(OrderOf(set));
  }
  return orders;
}

size_t ValueSize(Order order) {
  if (order.index == kByAddress) return 0;
  const RdmKeyInfo* key = FindKeyOf(order.type);
  return key != nullptr && order == OrderOf(*key) ? key->size : kEncodedIntSize;
}

Place Start(Direction direction) {
  return Start(direction,
               direction == Direction::kForward ? "" : std::string(kLongestValue + 1, '\xFF'));
}

Place Start(Direction direction, std::string value) {
  using Limits = std::numeric_limits<RdmAddress>;
  return {std::move(value), direction == Direction::kForward ? Limits::min() : Limits::max()};
}

bool Precedes(const Place& a, const Place& b, Direction direction) {
  return direction == Direction::kForward ? a < b : b < a;
}

std::string EncodeInt(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value) ^ kSignBit;
  return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 8), static_cast<char>(bits)};
}

int32_t DecodeInt(std::string_view encoded) {
  uint32_t bits = 0;
  for (const char byte : encoded) bits = bits << 8 | static_cast<uint8_t>(byte);
  return static_cast<int32_t>(bits ^ kSignBit);
}

std::string EncodeKey(const RdmKeyInfo& key, std::span<const std::byte> value) {
  if (key.kind == RdmKeyInfo::kInt32) {
    int32_t number = 0;
    std::memcpy(&number, value.data(), sizeof number);
    return EncodeInt(number);
  }
  // What follows the NUL in a record is no part of the key.
  std::string text(key.size, '\0');
  for (size_t i = 0; i < std::min(key.size, value.size()) && value[i] != std::byte{0}; ++i) {
    text[i] = static_cast<char>(value[i]);
  }
  return text;
}

void DecodeKey(const RdmKeyInfo& key, std::string_view encoded, std::span<std::byte> value) {
  if (key.kind == RdmKeyInfo::kInt32) {
    const int32_t number = DecodeInt(encoded);
    std::memcpy(value.data(), &number, sizeof number);
  } else {
    std::memcpy(value.data(), encoded.data(), key.size);
  }
}

}  // namespace tarnel::rdm
