/*
 * Builds a fresh value from the defaults, copies into it what a reset must keep, and only then
 * replaces the object.
 */
#include "lib/ocrmodel/cleanup_settings.h"

namespace tarnel {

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
  // kFiltersOn lies outside kFilterSelection, so this keeps a switch that was on even when `all`
  // is false, while the old choice of filters gives way to the default one.
  defaults.m_filterBits |= m_filterBits & ~kFilterSelection;
  defaults.m_filterShadow |= m_filterShadow & ~kFilterSelection;
  *this = defaults;
}

}  // namespace tarnel
