// The completion code of a run, from its status and its zones.
#pragma once

#include "lib/zoner/host_protocol.h"

namespace tarnel {

struct RunOutcome {
  HostCode status = HOSTCODE_NONE;
  bool nothingStoredAtStart = true;
  int ocrZonesAtStart = 0;
  int ocrZones = 0;
};

// A setup that was saved, or that existed, is told apart by its OCR zones. Any other status is
// posted as it is.
constexpr HostCode CompletionCode(const RunOutcome& run) {
  if (run.status != HOSTCODE_SAVED && run.status != HOSTCODE_EXISTING) return run.status;
  const bool hasOcr = run.ocrZones != 0;
  if (run.nothingStoredAtStart) return hasOcr ? HOSTCODE_ADDED_OCR : HOSTCODE_ADDED_MANUAL;
  if (hasOcr == (run.ocrZonesAtStart != 0)) return run.status;
  return hasOcr ? HOSTCODE_OCR_ZONES_ADDED : HOSTCODE_OCR_ZONES_REMOVED;
}

}  // namespace tarnel
