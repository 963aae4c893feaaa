// What the administration program asks of a setup program, and what it is told in the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnel {

enum RunMode : int16_t {
  MODE_NONE = 0,
  MODE_ADD = 1,
  MODE_UPDATE = 2,
  MODE_DELETE = 3,
  MODE_DELETE_OBSOLETE = 6,
};

// The mode that the first letter of the first switch names; nothing for an unknown letter.
std::optional<RunMode> ModeOf(std::string_view switches);

// What became of the class's setup.
enum HostCode : int16_t {
  HOSTCODE_NONE = 0,   // The run ended before the class was examined.
  HOSTCODE_SAVED = 1,  // A new setup was saved.
  HOSTCODE_NOT_ADDED = 2,
  HOSTCODE_EXISTING = 3,
  HOSTCODE_DELETED = 4,
  HOSTCODE_DELETE_FAILED = 5,
  HOSTCODE_OBSOLETE_DELETED = 7,
  HOSTCODE_OBSOLETE_DELETE_FAILED = 8,

  // Only the index setup posts these.
  HOSTCODE_QUEUE_REMOVED = 9,       // An existing setup is left without zones.
  HOSTCODE_ADDED_OCR = 11,          // A new setup with an OCR zone.
  HOSTCODE_ADDED_MANUAL = 12,       // A new setup of MANUAL zones only.
  HOSTCODE_OCR_ZONES_ADDED = 13,    // An existing setup gained its first OCR zone.
  HOSTCODE_OCR_ZONES_REMOVED = 14,  // An existing setup lost its last OCR zone.
};

}  // namespace tarnel
