/*
 * Checks the text helpers at their limits: full and short fields, an unset variable, round minor
 * numbers and bytes outside ASCII.
 */
#include "lib/vlx/text.h"

#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

TEST(VlxTextTest, StrCopyFillsExactlyItsField) {
  std::string field = "#####";
  VlxStrCopy(field.data(), "ABCDE", 3);
  // The explicit length keeps the zero inside the expected text; the last "#" shows that nothing
  // behind the field was touched.
  EXPECT_EQ(field, std::string("ABC\0#", 5));
  VlxStrCopy(field.data(), "X", 3);
  EXPECT_EQ(field, std::string("X\0\0\0#", 5));
}

TEST(VlxTextTest, UserIdComesFromTheEnvironment) {
  const test::ScopedEnvironment unset("VOREDORO", std::nullopt);
  EXPECT_EQ(VlxGetUserId(8), std::nullopt);
  const test::ScopedEnvironment set("VOREDORO", "ADMINISTRATOR");
  EXPECT_EQ(VlxGetUserId(8), "ADMINIST");
}

TEST(VlxTextTest, VersionDropsTheZeroOfARoundMinorNumber) {
  EXPECT_EQ(VlxFormatVersion(0x30000, 0x10005, VersionForm::kLong), "3.0.01.05");
  EXPECT_EQ(VlxFormatVersion(0x3000A, 0x20000, VersionForm::kLong), "3.1.02.00");
  EXPECT_EQ(VlxFormatVersion(0x30005, 0x0000C, VersionForm::kLong), "3.05.00.12");
  EXPECT_EQ(VlxFormatVersion(0x2000F, 1, VersionForm::kShort), "2.15");
  // 0x64 is 100, a round number, so 100 / 10 gives "10".
  EXPECT_EQ(VlxFormatVersion(0x10064, 1, VersionForm::kShort), "1.10");
}

TEST(VlxTextTest, IdentifierKeepsOnlyAsciiLettersDigitsAndUnderscores) {
  std::string text = "Az_09.\\ é";
  VlxMakeIdentifier(text);
  // The full stop, the backslash, the blank and the two UTF-8 bytes of the accented letter make
  // five underscores.
  EXPECT_EQ(text, "Az_09_____");
}

}  // namespace
}  // namespace tarnel
