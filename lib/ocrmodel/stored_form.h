// Between the settings that the model edits and the records that hold them.
#pragma once

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/ocr_options.h"
#include "lib/ocrmodel/zone.h"

namespace tarnel {

OcrCleanupValues StoredCleanup(const CleanupSettings& settings);
void LoadCleanup(const OcrCleanupValues& stored, CleanupSettings& settings);

// Leaves the zone's other values alone.
void StoreOptions(const OcrOptions& options, OcrZoneValues& stored);
OcrOptions OptionsOf(const OcrZoneValues& stored);

// Records hold coordinates in 32 bits, of which the low 16 count.
ZoneRect RectOf(const auto& stored) {
  return {static_cast<int16_t>(stored.left), static_cast<int16_t>(stored.top),
          static_cast<int16_t>(stored.right), static_cast<int16_t>(stored.bottom)};
}

template <typename Coordinate = int16_t>
void StoreRect(const ZoneRect& rect, auto& stored) {
  stored.left = static_cast<Coordinate>(rect.left);
  stored.top = static_cast<Coordinate>(rect.top);
  stored.right = static_cast<Coordinate>(rect.right);
  stored.bottom = static_cast<Coordinate>(rect.bottom);
}

}  // namespace tarnel
