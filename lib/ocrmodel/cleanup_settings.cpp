#include "lib/ocrmodel/cleanup_settings.h"

#include <cstddef>

namespace tarnel {
namespace {

// Visits the settings in the order of their stored values: `value` gets a member that is stored as
// it is, `filter` a bit of m_filterBits that is stored as 0 or 1.
void VisitInStoredOrder(auto& settings, auto value, auto filter) {
  const auto values = [&](auto&... members) { (value(members), ...); };
  values(settings.m_saveProcessedImage, settings.m_blackBorder, settings.m_blackBorderGap);
  values(settings.m_extraSwitch3, settings.m_deshade);
  values(settings.m_deshadeMinWidth, settings.m_deshadeMinHeight);
  values(settings.m_deshadeMaxSpeckleWidth, settings.m_deshadeMaxSpeckleHeight);
  values(settings.m_deshadeWidthCompensation, settings.m_deshadeHeightCompensation);
  values(settings.m_extraSwitch11);
  values(settings.m_deskew, settings.m_deskewMinAngle, settings.m_deskewMaxAngle);
  values(settings.m_despeckle, settings.m_despeckleWidth, settings.m_despeckleHeight);
  filter(kFiltersOn);
  values(settings.m_filterShadow);
  for (const uint32_t bit :
       {kFilterFillBreaks, kFilterFillBreaksKeepLines, kFilterLightThicken, kFilterThicken,
        kFilterThinning, kFilterOutline, kFilterCharacterSmoothing, kFilterSmoothClean,
        kFilterSmoothCleanKeepLines}) {
    filter(bit);
  }
  values(settings.m_lineRemovalH, settings.m_lineRemovalHExtra);
  for (auto& member : settings.m_lineRemovalHValues) value(member);
  values(settings.m_lineRemovalV, settings.m_lineRemovalVExtra);
  for (auto& member : settings.m_lineRemovalVValues) value(member);
  values(settings.m_streakRemoval, settings.m_streakWidth);
}

}  // namespace

void CleanupSettings::SetCleanupDefaults(bool all) {
  CleanupSettings defaults;
  if (all) {
    defaults.m_blackBorder = defaults.m_deskew = defaults.m_despeckle = 1;
    defaults.m_streakRemoval = 1;
    defaults.m_filterBits |= kFiltersOn;
  } else {
    for (const auto step : {&CleanupSettings::m_saveProcessedImage, &CleanupSettings::m_blackBorder,
                            &CleanupSettings::m_deshade, &CleanupSettings::m_deskew,
                            &CleanupSettings::m_despeckle, &CleanupSettings::m_lineRemovalH,
                            &CleanupSettings::m_lineRemovalV, &CleanupSettings::m_streakRemoval}) {
      defaults.*step = this->*step;
    }
  }
  defaults.m_filterBits |= m_filterBits & ~kFilterSelection;
  defaults.m_filterShadow |= m_filterShadow & ~kFilterSelection;
  *this = defaults;
}

StoredCleanupValues CleanupSettings::ToStoredValues() const {
  StoredCleanupValues values{};
  size_t next = 0;
  VisitInStoredOrder(
      *this, [&](auto member) { values[next++] = member; },
      [&](uint32_t bit) { values[next++] = (m_filterBits & bit) != 0; });
  return values;
}

void CleanupSettings::FromStoredValues(const StoredCleanupValues& values) {
  size_t next = 0;
  VisitInStoredOrder(
      *this, [&](auto& member) { member = values[next++]; },
      [&](uint32_t bit) {
        m_filterBits = values[next++] != 0 ? m_filterBits | bit : m_filterBits & ~bit;
      });
}

}  // namespace tarnel
