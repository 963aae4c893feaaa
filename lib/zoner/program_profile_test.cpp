/*
 * Tests the profile through a real INI file in the sandbox. The tests store entries where they
 * need them, read a profile, and then look at the paths it derives, the setup it completes or the
 * entries that Write leaves behind.
 */
#include "lib/zoner/program_profile.h"

#include "lib/zoner/shared_strings.h"
#include "platform/os/profile.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

class ProgramProfileTest : public test::SandboxTest {
 protected:
  static void Put(std::string_view section, std::string_view key, std::string_view value) {
    // A failure here ends only this helper, and the test that called it goes on.
    ASSERT_EQ(os::WriteProfileString(ProgramProfile::FileName(), section, key, value),
              os::Error::kNone);
  }
  static std::string Get(std::string_view key) {
    return os::GetProfileString(ProgramProfile::FileName(), "Own", key, "(none)");
  }

  // ReadProfile takes its key names from the loaded strings, so the table must exist before a test
  // calls it.
  ui::StringTable strings{SharedStrings()};
};

TEST_F(ProgramProfileTest, DerivesThePathsWithOrWithoutATrailingSeparator) {
  for (const char* path : {"D:\\PROD", "D:\\PROD\\"}) {
    Put("Tarnel", "Path", path);
    const auto profile = ProgramProfile::ReadProfile("Own");
    EXPECT_EQ(profile.DatabaseDirectory(), "D:\\PROD\\DATABASE");
    EXPECT_EQ(profile.HelpFile(), "D:\\PROD\\PRODHELP.HLP");
  }
}

TEST_F(ProgramProfileTest, AMissingDefaultComesFromTheSetupElseFromTheUnitedStates) {
  auto profile = ProgramProfile::ReadProfile("Own");
  // The file is empty and the setup has only a language. DUTCH therefore passes from the setup to
  // the profile, while the country falls back to the built-in name and passes to both.
  OcrHeaderSettings setup{.m_language = LanguageNumber("DUTCH")};
  profile.ApplyDefaults(setup);
  EXPECT_EQ(CountryName(setup.m_country), "UNITED STATES");
  ASSERT_EQ(profile.Write(), os::Error::kNone);
  EXPECT_EQ(Get("Language Default"), "DUTCH");
  EXPECT_EQ(Get("Country Default"), "UNITED STATES");
}

TEST_F(ProgramProfileTest, AStoredDefaultOnlyFillsGapsAndIsNotWrittenBack) {
  Put("Own", "Language Default", "FRENCH");
  Put("Own", "Country Default", "CANADA");
  auto profile = ProgramProfile::ReadProfile("Own");
  // The reverse case: the missing language is filled with FRENCH, and BELGIUM stands against the
  // stored CANADA.
  OcrHeaderSettings setup{.m_country = CountryNumber("BELGIUM")};
  profile.ApplyDefaults(setup);
  EXPECT_EQ(LanguageName(setup.m_language), "FRENCH");
  EXPECT_EQ(CountryName(setup.m_country), "BELGIUM");

  // The profile still holds FRENCH, unchanged, and must not write it over this.
  Put("Own", "Language Default", "GERMAN");  // Another run, meanwhile.
  // Marks the country as changed but leaves it empty, so Write must skip it and CANADA stays.
  profile.SetCountryDefault("");
  ASSERT_EQ(profile.Write(), os::Error::kNone);
  EXPECT_EQ(Get("Language Default"), "GERMAN");
  EXPECT_EQ(Get("Country Default"), "CANADA");
}

}  // namespace
}  // namespace tarnel
