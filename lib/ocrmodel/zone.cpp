#include "lib/ocrmodel/zone.h"

#include <algorithm>
#include <utility>

namespace tarnel {

size_t InsertZoneSorted(ZoneList& list, const CZoneEntry& entry) {
  const auto place = [](const CZoneEntry& of) {
    return std::pair<uint16_t, uint16_t>(of.page, of.zone);
  };
  const auto behind = std::ranges::upper_bound(list, place(entry), {}, place);
  const auto inserted = list.insert(behind, entry);
  return inserted - list.begin();
}

}  // namespace tarnel
