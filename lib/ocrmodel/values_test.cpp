// The model's plain values: settings, their stored form, the name tables and the zone list.
#include <array>
#include <bit>
#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/ocrmodel/languages.h"
#include "lib/ocrmodel/stored_form.h"

namespace tarnel {
namespace {

using Half = std::array<int32_t, 47>;

Half ValuesOf(const CleanupSettings& settings) {
  return std::bit_cast<Half>(StoredCleanup(settings));
}

CleanupSettings SettingsOf(const Half& values) {
  CleanupSettings settings;
  LoadCleanup(std::bit_cast<OcrCleanupValues>(values), settings);
  return settings;
}

TEST(CleanupSettingsTest, DefaultsInTheirStoredOrder) {
  EXPECT_EQ(ValuesOf({}), (Half{0,  0, 3, 0,     0,  300, 30, 6,   6,  0, 0, 1, 0, 2, 100, 0,
                                4,  4, 0, 0x100, 0,  0,   0,  0,   0,  0, 1, 0, 0, 0, 1,   200,
                                20, 2, 2, 4,     40, 0,   1,  200, 20, 2, 2, 0, 0, 0, 1}));
}

TEST(CleanupSettingsTest, EveryValueHasItsPlace) {
  Half places;
  std::iota(places.begin(), places.end(), 0);
  const CleanupSettings s = SettingsOf(places);
  EXPECT_THAT((std::array{s.m_saveProcessedImage, s.m_blackBorder, s.m_blackBorderGap,
                          s.m_extraSwitch3, s.m_deshade, s.m_deshadeMinWidth, s.m_deshadeMinHeight,
                          s.m_deshadeMaxSpeckleWidth, s.m_deshadeMaxSpeckleHeight,
                          s.m_deshadeWidthCompensation, s.m_deshadeHeightCompensation,
                          s.m_extraSwitch11, s.m_deskew, s.m_deskewMinAngle, s.m_deskewMaxAngle,
                          s.m_despeckle, s.m_despeckleWidth, s.m_despeckleHeight}),
              testing::ElementsAreArray(places.data(), 18));

  // Only the filters are not carried as they are: any value but 0 comes back as 1.
  Half expected = places;
  expected[18] = 1;
  std::fill(expected.begin() + 20, expected.begin() + 29, 1);
  EXPECT_EQ(ValuesOf(s), expected);

  constexpr size_t kPlaceOfBit[] = {21, 20, 22, 23, 25, 24, 28, 27, 26, 18};
  for (size_t bit = 0; bit < std::size(kPlaceOfBit); ++bit) {
    Half one{};
    one[kPlaceOfBit[bit]] = 1;
    EXPECT_EQ(SettingsOf(one).m_filterBits, 1U << bit);
  }
}

TEST(CleanupSettingsTest, ResettingKeepsTheSwitchesUnlessAllIsAsked) {
  CleanupSettings settings{.m_saveProcessedImage = 1,
                           .m_deshade = 1,
                           .m_deskewMaxAngle = 7,
                           .m_filterBits = kFiltersOn | kFilterSelection,
                           .m_filterShadow = 0x8000'0000 | kFilterOutline,
                           .m_lineRemovalV = 1};
  settings.SetCleanupDefaults(false);
  EXPECT_EQ(settings, (CleanupSettings{.m_saveProcessedImage = 1,
                                       .m_deshade = 1,
                                       .m_filterBits = kFiltersOn | kFilterCharacterSmoothing,
                                       .m_filterShadow = 0x8000'0000 | kFilterCharacterSmoothing,
                                       .m_lineRemovalV = 1}));

  settings.m_filterBits = settings.m_filterShadow = 0;
  settings.SetCleanupDefaults(true);
  EXPECT_EQ(settings, (CleanupSettings{.m_blackBorder = 1,
                                       .m_deskew = 1,
                                       .m_despeckle = 1,
                                       .m_filterBits = kFiltersOn | kFilterCharacterSmoothing,
                                       .m_streakRemoval = 1}));
}

TEST(LanguagesTest, NamesAndNumbersMatchExactly) {
  EXPECT_EQ(LanguageNumber("ENGLISH - UNITED STATES"), 6);
  EXPECT_EQ(LanguageNumber("english - united states"), 0);
  EXPECT_EQ(LanguageName(15), "SWEDISH");
  for (const int32_t unknown : {0, 19, 65537}) EXPECT_EQ(LanguageName(unknown), "");

  EXPECT_EQ(CountryNumber("PORTUGAL"), 15);
  EXPECT_EQ(CountryName(22), "RUSSIA");
  EXPECT_EQ(CountryNumber("LATIN AMERICA"), 0);
  EXPECT_EQ(CountryName(12), "");
}

TEST(ZoneListTest, KeepsPageThenZoneOrderWithEqualPlacesBehind) {
  ZoneList list;
  const struct {
    int16_t page, zone;
    size_t index;
  } kSteps[] = {{2, 1, 0}, {1, 2, 0}, {1, 1, 0}, {1, 2, 2}, {-1, 1, 4}, {3, 1, 4}};
  for (const auto& [page, zone, index] : kSteps) {
    const CZoneEntry entry{.key = static_cast<int32_t>(list.size()), .page = page, .zone = zone};
    ASSERT_EQ(InsertZoneSorted(list, entry), index);
    EXPECT_EQ(list[index], entry);
  }
}

}  // namespace
}  // namespace tarnel
