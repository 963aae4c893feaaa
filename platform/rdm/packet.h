// Putting messages together and taking them apart.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/os/bytes.h"

namespace tarnel::rdm {

using Packet = std::vector<std::byte>;

inline void AppendBytes(Packet& packet, std::span<const std::byte> bytes) {
  packet.insert(packet.end(), bytes.begin(), bytes.end());
}

template <os::Storable T>
void Append(Packet& packet, const T& value) {
  AppendBytes(packet, os::BytesOf(value));
}

// Takes a T from the front of `bytes`; none when they are too few.
template <os::Storable T>
std::optional<T> Take(std::span<const std::byte>& bytes) {
  if (bytes.size() < sizeof(T)) return std::nullopt;
  T value{};
  std::memcpy(os::WritableBytesOf(value).data(), bytes.data(), sizeof(T));
  bytes = bytes.subspan(sizeof(T));
  return value;
}

// None unless `bytes` are exactly one T.
template <os::Storable T>
std::optional<T> Parse(std::span<const std::byte> bytes) {
  return bytes.size() == sizeof(T) ? Take<T>(bytes) : std::nullopt;
}

}  // namespace tarnel::rdm
