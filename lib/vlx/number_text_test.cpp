/*
 * Takes numbers from text to the canonical and stored forms and back, then tries refused inputs,
 * tight output sizes and another pair of separators. The separators outlive a test, so the fixture
 * reads them anew each time.
 */
#include "lib/vlx/number_text.h"

#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

constexpr size_t kRoomy = 40;

class NumberTextTest : public test::SandboxTest {
 protected:
  NumberTextTest() { VlxReadIntl(); }
};

TEST_F(NumberTextTest, ConvertsBetweenTextAndStoredForm) {
  // In the last case, 15 significant digits are just accepted; the two zeros of padding do not
  // count.
  const std::tuple<std::string_view, int, int, std::string, std::string> cases[] = {
      {" 012.5 ", 5, 2, "12.50", "1250"},
      {"+1.230", 5, 2, "1.23", "123"},
      {"-.05", 2, 2, "-0.05", "-5"},
      {"-0.00", 5, 2, "-0.00", "-0"},
      {"100.", 3, 0, "100", "100"},
      {"000", 3, 0, "0", "0"},
      {"123456789012345", 20, 2, "123456789012345.00", "12345678901234500"},
  };
  for (const auto& [text, total, decimals, canonical, stored] : cases) {
    EXPECT_EQ(VlxNormalizeNumber(text, total, decimals, kRoomy), canonical);
    EXPECT_EQ(VlxParseNumber(text, total, decimals, kRoomy), stored);
    EXPECT_EQ(VlxFormatNumber(stored, total, decimals, kRoomy), canonical);
  }
}

TEST_F(NumberTextTest, RefusesWhatIsNoNumberOfTheField) {
  // In a field of 5 digits with 2 decimals, "1234.5" has one integer digit too many and "1.234"
  // one decimal too many.
  for (const char* text :
       {"", " ", "-", ".", "+-1", "1234.5", "1.234", "1,5", "1 2", "1.2.3", "1e2"}) {
    EXPECT_FALSE(VlxCheckNumber(text, 5, 2)) << text;
  }
  EXPECT_FALSE(VlxCheckNumber("12345678.12345678", 30, 10));
  // 0 is a valid number, so only the field can be the reason for the refusal.
  for (const auto& [total, decimals] : {std::pair{0, 0}, {2, 3}, {2, -1}}) {
    EXPECT_FALSE(VlxCheckNumber("0", total, decimals));
    EXPECT_EQ(VlxFormatNumber("0", total, decimals, kRoomy), std::nullopt);
  }
}

TEST_F(NumberTextTest, AResultMustFitWithSignZeroSeparatorAndTerminator) {
  EXPECT_EQ(VlxNormalizeNumber("-.12", 2, 2, 5), std::nullopt);
  // "-0.12" takes 5 characters and the terminator.
  EXPECT_EQ(VlxNormalizeNumber("-.12", 2, 2, 6), "-0.12");
  EXPECT_EQ(VlxParseNumber("123", 3, 0, 3), std::nullopt);
  EXPECT_EQ(VlxParseNumber("123", 3, 0, 4), "123");
  EXPECT_EQ(VlxFormatNumber("-5", 2, 2, 5), std::nullopt);
}

TEST_F(NumberTextTest, UsesTheSeparatorsOfTheWindowsProfile) {
  test::PutFile("C:\\WINDOWS\\WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
  // Needed because the constructor has already read the old separators.
  VlxReadIntl();
  EXPECT_EQ(VlxGetThousandSep(), '.');
  EXPECT_EQ(VlxParseNumber("1,5", 5, 2, kRoomy), "150");
  EXPECT_EQ(VlxFormatNumber("150", 5, 2, kRoomy), "1,50");
  EXPECT_FALSE(VlxCheckNumber("1.5", 5, 2));
}

}  // namespace
}  // namespace tarnel
