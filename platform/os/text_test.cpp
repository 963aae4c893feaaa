#include "platform/os/text.h"

#include <cstring>

#include "platform/os/bytes.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using ::testing::ElementsAre;

TEST(TextTest, CutsBetweenCharacters) {
  EXPECT_EQ(Cut("Größe", 3), "Gr");
  EXPECT_EQ(Cut("Größe", 4), "Grö");
  EXPECT_EQ(Cut("€", 2), "");
}

TEST(TextTest, SplitsLinesWithEitherLineEnd) {
  EXPECT_THAT(SplitLines("a\r\n\nb\nc"), ElementsAre("a", "", "b", "c"));
  EXPECT_THAT(SplitLines("a\r\n"), ElementsAre("a"));
  EXPECT_THAT(SplitLines(""), ElementsAre());
}

TEST(FixedTextTest, LeavesNothingOfAnEarlierTextInItsBytes) {
  FixedText<4> text("ABCDEFG");
  EXPECT_EQ(std::memcmp(&text, "ABCD", 5), 0);
  text = text.view().substr(2);
  EXPECT_EQ(std::memcmp(&text, "CD\0\0", 5), 0);
}

TEST(FixedTextTest, StoredTextWithoutTerminatorEndsAtItsField) {
  FixedText<4> text;
  std::memset(WritableBytesOf(text).data(), 'x', sizeof text);
  EXPECT_EQ(text, "xxxx");
}

}  // namespace
}  // namespace tarnel::os
