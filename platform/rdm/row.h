// A stored record, and the orders in which records are visited. Record types, keys and sets are
// all walked the same way: each is a sequence of places, sorted by a value and then by address.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/rdm/schema.h"

namespace tarnel::rdm {

// A record type has an index for its key and one for each set it is a member of.
inline constexpr size_t kMaxIndexes = 2;
inline constexpr size_t kByAddress = kMaxIndexes;

struct Order {
  RdmRecordType type = kRecNone;
  size_t index = kByAddress;

  bool operator==(const Order&) const = default;
  bool operator<(const Order& other) const {
    return std::tie(type, index) < std::tie(other.type, other.index);
  }
};

struct Place {
  std::string value;  // the encoded key or set owner; empty in address order
  RdmAddress address = 0;

  bool operator<(const Place& other) const {
    return std::tie(value, address) < std::tie(other.value, other.address);
  }
};

enum class Direction { kForward, kBackward };

struct Row {
  RdmAddress address = 0;
  std::array<std::string, kMaxIndexes> values;  // empty: the row is not in that index
  std::vector<std::byte> record;

  RdmRecordType Type() const { return RdmAddressType(address); }
  bool IsIn(size_t index) const { return index == kByAddress || !values[index].empty(); }
  Place PlaceIn(size_t index) const { return {index == kByAddress ? "" : values[index], address}; }
};

// Null when the schema has no such thing.
const RdmKeyInfo* FindKey(RdmKeyField field);
const RdmKeyInfo* FindKeyOf(RdmRecordType type);
const RdmSetInfo* FindSet(RdmSet set);

Order OrderOf(const RdmKeyInfo& key);
Order OrderOf(const RdmSetInfo& set);

// Every order of a type: by address first, then its indexes.
std::vector<Order> OrdersOf(RdmRecordType type);

// The size of every value in `order`.
size_t ValueSize(Order order);

// Where a walk starts: before every row (or every row with `value`) as seen in that direction.
Place Start(Direction direction);
Place Start(Direction direction, std::string value);

// Whether a walk comes to `a` before it comes to `b`.
bool Precedes(const Place& a, const Place& b, Direction direction);

// Values are encoded so that their bytes sort as they do.
inline constexpr size_t kEncodedIntSize = 4;
std::string EncodeInt(int32_t value);
int32_t DecodeInt(std::string_view encoded);

// `value` holds at least the four bytes of an integer key. DecodeKey fills `key.size` bytes.
std::string EncodeKey(const RdmKeyInfo& key, std::span<const std::byte> value);
void DecodeKey(const RdmKeyInfo& key, std::string_view encoded, std::span<std::byte> value);

}  // namespace tarnel::rdm
