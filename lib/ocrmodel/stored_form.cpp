#include "lib/ocrmodel/stored_form.h"

#include <utility>

namespace tarnel {
namespace {

using Settings = CleanupSettings;
using Stored = OcrCleanupValues;

constexpr std::pair<int32_t Settings::*, int32_t Stored::*> kCleanupValues[] = {
    {&Settings::m_saveProcessedImage, &Stored::saveProcessedImage},
    {&Settings::m_blackBorder, &Stored::blackBorder},
    {&Settings::m_blackBorderGap, &Stored::blackBorderGap},
    {&Settings::m_extraSwitch3, &Stored::extraSwitch3},
    {&Settings::m_deshade, &Stored::deshade},
    {&Settings::m_deshadeMinWidth, &Stored::deshadeMinWidth},
    {&Settings::m_deshadeMinHeight, &Stored::deshadeMinHeight},
    {&Settings::m_deshadeMaxSpeckleWidth, &Stored::deshadeMaxSpeckleWidth},
    {&Settings::m_deshadeMaxSpeckleHeight, &Stored::deshadeMaxSpeckleHeight},
    {&Settings::m_deshadeWidthCompensation, &Stored::deshadeWidthCompensation},
    {&Settings::m_deshadeHeightCompensation, &Stored::deshadeHeightCompensation},
    {&Settings::m_extraSwitch11, &Stored::extraSwitch11},
    {&Settings::m_deskew, &Stored::deskew},
    {&Settings::m_deskewMinAngle, &Stored::deskewMinAngle},
    {&Settings::m_deskewMaxAngle, &Stored::deskewMaxAngle},
    {&Settings::m_despeckle, &Stored::despeckle},
    {&Settings::m_despeckleWidth, &Stored::despeckleWidth},
    {&Settings::m_despeckleHeight, &Stored::despeckleHeight},
    {&Settings::m_streakRemoval, &Stored::streakRemoval},
    {&Settings::m_streakWidth, &Stored::streakWidth},
};

constexpr std::pair<uint32_t, int32_t Stored::*> kFilterValues[] = {
    {kFiltersOn, &Stored::filters},
    {kFilterFillBreaks, &Stored::fillLineBreaks},
    {kFilterFillBreaksKeepLines, &Stored::fillLineBreaksKeepLines},
    {kFilterLightThicken, &Stored::lightThicken},
    {kFilterThicken, &Stored::thicken},
    {kFilterThinning, &Stored::thinning},
    {kFilterOutline, &Stored::outline},
    {kFilterCharacterSmoothing, &Stored::characterSmoothing},
    {kFilterSmoothClean, &Stored::smoothAndClean},
    {kFilterSmoothCleanKeepLines, &Stored::smoothAndCleanKeepLines},
};

constexpr std::pair<int32_t OcrOptions::*, int32_t OcrZoneValues::*> kOptionValues[] = {
    {&OcrOptions::m_bold, &OcrZoneValues::bold},
    {&OcrOptions::m_characterSet, &OcrZoneValues::characterSet},
    {&OcrOptions::m_textContent, &OcrZoneValues::textContent},
    {&OcrOptions::m_background, &OcrZoneValues::background},
    {&OcrOptions::m_fixedPitch, &OcrZoneValues::fixedPitch},
    {&OcrOptions::m_italic, &OcrZoneValues::italic},
    {&OcrOptions::m_markLevel, &OcrZoneValues::markLevel},
    {&OcrOptions::m_points, &OcrZoneValues::points},
    {&OcrOptions::m_rotation, &OcrZoneValues::rotation},
    {&OcrOptions::m_spellMode, &OcrZoneValues::spellMode},
    {&OcrOptions::m_textFill, &OcrZoneValues::textFill},
    {&OcrOptions::m_underline, &OcrZoneValues::underline},
    {&OcrOptions::m_xyLocations, &OcrZoneValues::xyLocations},
};

}  // namespace

OcrCleanupValues StoredCleanup(const CleanupSettings& settings) {
  OcrCleanupValues stored{};
  for (const auto& [member, value] : kCleanupValues) stored.*value = settings.*member;
  for (const auto& [bit, value] : kFilterValues) stored.*value = (settings.m_filterBits & bit) != 0;
  stored.filterShadow = settings.m_filterShadow;
  stored.lineRemovalH = {settings.m_lineRemovalH, settings.m_lineRemovalHExtra,
                         settings.m_lineRemovalHValues};
  stored.lineRemovalV = {settings.m_lineRemovalV, settings.m_lineRemovalVExtra,
                         settings.m_lineRemovalVValues};
  return stored;
}

void LoadCleanup(const OcrCleanupValues& stored, CleanupSettings& settings) {
  for (const auto& [member, value] : kCleanupValues) settings.*member = stored.*value;
  settings.m_filterBits = 0;
  for (const auto& [bit, value] : kFilterValues) {
    if (stored.*value != 0) settings.m_filterBits |= bit;
  }
  settings.m_filterShadow = stored.filterShadow;
  settings.m_lineRemovalH = stored.lineRemovalH.on;
  settings.m_lineRemovalHExtra = stored.lineRemovalH.extra;
  settings.m_lineRemovalHValues = stored.lineRemovalH.values;
  settings.m_lineRemovalV = stored.lineRemovalV.on;
  settings.m_lineRemovalVExtra = stored.lineRemovalV.extra;
  settings.m_lineRemovalVValues = stored.lineRemovalV.values;
}

void StoreOptions(const OcrOptions& options, OcrZoneValues& stored) {
  for (const auto& [member, value] : kOptionValues) stored.*value = options.*member;
}

OcrOptions OptionsOf(const OcrZoneValues& stored) {
  OcrOptions options;
  for (const auto& [member, value] : kOptionValues) options.*member = stored.*value;
  return options;
}

}  // namespace tarnel
