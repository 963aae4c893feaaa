// Views of records and texts as the bytes that are stored.
#pragma once

#include <bit>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace tarnel::os {

static_assert(std::endian::native == std::endian::little,
              "Records are stored as they lie in memory, and stored bytes are little-endian");

// A bare pointer is refused because its bytes are only an address, but a pointer inside a record
// is not detected.
template <typename Record>
concept Storable = std::is_trivially_copyable_v<Record> && !std::is_pointer_v<Record>;

// The view owns nothing, so the record must outlive it.
template <Storable Record>
std::span<const std::byte, sizeof(Record)> BytesOf(const Record& record) {
  return std::as_bytes(std::span<const Record, 1>(&record, 1));
}

// Writing through the view changes the record itself.
template <Storable Record>
std::span<std::byte, sizeof(Record)> WritableBytesOf(Record& record) {
  return std::as_writable_bytes(std::span<Record, 1>(&record, 1));
}

// Covers the characters alone, with no terminating zero added.
inline std::span<const std::byte> TextBytes(std::string_view text) {
  return std::as_bytes(std::span(text));
}

}  // namespace tarnel::os
