// The filters' routines for the bare addresses that come with messages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarnel::filters {

// Those that write return `destination`.

inline void* FarMemCpy(void* destination, const void* source, size_t count) {
  return count == 0 ? destination : std::memcpy(destination, source, count);
}

inline void* FarMemSet(void* destination, uint8_t value, size_t count) {
  return count == 0 ? destination : std::memset(destination, value, count);
}

inline size_t FarStrLen(const char* text) { return std::strlen(text); }

inline char* FarStrCpy(char* destination, const char* source) {
  return static_cast<char*>(FarMemCpy(destination, source, FarStrLen(source) + 1));
}

// Copies at most `count` bytes and stops after the NUL: it neither pads nor adds one.
inline char* FarStrNCpy(char* destination, const char* source, size_t count) {
  const size_t size = std::min(::strnlen(source, count) + 1, count);
  return static_cast<char*>(FarMemCpy(destination, source, size));
}

}  // namespace tarnel::filters
