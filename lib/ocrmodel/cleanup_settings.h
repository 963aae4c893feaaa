// The image clean-up settings of one setup.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

// The bits of m_filterBits and m_filterShadow.
inline constexpr uint32_t kFilterFillBreaksKeepLines = 1U << 0;
inline constexpr uint32_t kFilterFillBreaks = 1U << 1;
inline constexpr uint32_t kFilterLightThicken = 1U << 2;
inline constexpr uint32_t kFilterThicken = 1U << 3;
inline constexpr uint32_t kFilterOutline = 1U << 4;
inline constexpr uint32_t kFilterThinning = 1U << 5;
inline constexpr uint32_t kFilterSmoothCleanKeepLines = 1U << 6;
inline constexpr uint32_t kFilterSmoothClean = 1U << 7;
inline constexpr uint32_t kFilterCharacterSmoothing = 1U << 8;
inline constexpr uint32_t kFilterSelection = (1U << 9) - 1;  // All nine filters.
inline constexpr uint32_t kFiltersOn = 1U << 9;

// Minimum length, maximum thickness, maximum break, edge clean factor, minimum repair height and
// maximum repair width.
using LineRemovalValues = std::array<int32_t, 6>;

// Switches hold 0 or 1, sizes are pixels. A new value has every step off, and every parameter at
// its default. No dialog shows the "extra" values; they are only carried.
struct CleanupSettings {
  // Resets the parameters and the filter selection; with `all`, also the switches, to the steps
  // that suit most scans.
  void SetCleanupDefaults(bool all);

  bool operator==(const CleanupSettings&) const = default;

  int32_t m_saveProcessedImage = 0;

  int32_t m_blackBorder = 0;
  int32_t m_blackBorderGap = 3;

  int32_t m_deshade = 0;
  int32_t m_deshadeMinWidth = 300;
  int32_t m_deshadeMinHeight = 30;
  int32_t m_deshadeMaxSpeckleWidth = 6;
  int32_t m_deshadeMaxSpeckleHeight = 6;
  int32_t m_deshadeWidthCompensation = 0;
  int32_t m_deshadeHeightCompensation = 0;

  int32_t m_deskew = 0;
  int32_t m_deskewMinAngle = 2;  // Tenths of a degree.
  int32_t m_deskewMaxAngle = 100;

  int32_t m_despeckle = 0;
  int32_t m_despeckleWidth = 4;
  int32_t m_despeckleHeight = 4;

  uint32_t m_filterBits = kFilterCharacterSmoothing;
  uint32_t m_filterShadow = kFilterCharacterSmoothing;  // The selection while filters are off.

  int32_t m_lineRemovalH = 0;
  int32_t m_lineRemovalHExtra = 1;
  LineRemovalValues m_lineRemovalHValues = {200, 20, 2, 2, 4, 40};
  int32_t m_lineRemovalV = 0;
  int32_t m_lineRemovalVExtra = 1;
  LineRemovalValues m_lineRemovalVValues = {200, 20, 2, 2, 0, 0};

  int32_t m_streakRemoval = 0;
  int32_t m_streakWidth = 1;

  int32_t m_extraSwitch3 = 0;
  int32_t m_extraSwitch11 = 1;
};

}  // namespace tarnel
