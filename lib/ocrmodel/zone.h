// Zones: their kinds and geometry, and the sorted list of a class's zones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnel {

inline constexpr int32_t ZONE_REGISTRATION = 1;  // An OCR zone that carries a registration point.
inline constexpr int32_t ZONE_OCR = 2;
inline constexpr int32_t ZONE_MANUAL = 100;

// The place of the one zone that carries the options of a full-text setup.
inline constexpr int16_t kFullTextPage = 0x7FFF;
inline constexpr int16_t kFullTextZone = 1;

// In image pixels.
struct ZoneRect {
  bool operator==(const ZoneRect&) const = default;

  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

// From the zone's left and top edge; (0, 0) stands for none.
struct RegistrationPoint {
  bool operator==(const RegistrationPoint&) const = default;

  int32_t x = 0;
  int32_t y = 0;
};

struct CZoneEntry {
  bool operator==(const CZoneEntry&) const = default;

  int32_t key = 0;  // The indexing header's id; for a MANUAL zone, the document class's.
  int32_t kind = 0;
  int32_t fieldId = 0;  // 0: none.
  int16_t page = 0;
  int16_t zone = 0;
};

// In ascending order of page, then zone.
using ZoneList = std::vector<CZoneEntry>;

// Inserts `entry` at its place, behind entries of the same page and zone, and returns its index.
size_t InsertZoneSorted(ZoneList& list, const CZoneEntry& entry);

}  // namespace tarnel
