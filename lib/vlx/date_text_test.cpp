/*
 * Runs tables of pictures and texts through both directions: bad pictures must be refused by
 * parsing and formatting alike, good ones must give the exact text or stored digits. Each case in
 * the parse table starts from a sentinel in the output, which shows whether a failure wrote to it.
 */
#include "lib/vlx/date_text.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

using enum PictureKind;

TEST(DateTextTest, RefusesBadPictures) {
  for (const char* picture :
       {"yyy-MM-dd", "y", "MMM", "hh:mm", "-MM", "MM--dd", "dd.MM.dd", "dd.MM.yy."}) {
    std::string stored;
    EXPECT_EQ(VlxParseDateTime("1", picture, kDate, stored), DateTextResult::kBadPicture)
        << picture;
    EXPECT_EQ(VlxFormatDateTime("19960305", picture, kDate), std::nullopt) << picture;
  }
  // Units belong to a kind and their case counts: MM is no time unit, just as hh:mm above is no
  // date picture.
  EXPECT_FALSE(VlxParseDatePicture("hh:MM", kTime));
}

TEST(DateTextTest, FormatsByThePicture) {
  EXPECT_EQ(VlxFormatDateTime("19960305", "dd.MM.yy", kDate), "05.03.96");
  EXPECT_EQ(VlxFormatDateTime("20000310", "d.M.yyyy", kDate), "10.3.2000");
  EXPECT_EQ(VlxFormatDateTime("19960305", "yyMMdd", kDate), "960305");
  EXPECT_EQ(VlxFormatDateTime("000709", "h:mm:s", kTime), "0:07:9");
  // The value ends after the year, so month and day come out empty while the separators stay.
  EXPECT_EQ(VlxFormatDateTime("1996", kDefaultDatePicture, kDate), "1996--");
}

TEST(DateTextTest, ParsesByThePicture) {
  const std::string kMismatch = "untouched";
  // A yy slot also takes a four-digit year, text behind the last slot is ignored, and the empty
  // minutes of "23::5" become 00.
  const std::tuple<std::string_view, std::string_view, PictureKind, std::string> cases[] = {
      {"5.3.96", "dd.MM.yy", kDate, "19960305"},
      {"5.3.2001 and more", "dd.MM.yy", kDate, "20010305"},
      {"1996-13-10", kDefaultDatePicture, kDate, "19961310"},
      {"1996-00-10", kDefaultDatePicture, kDate, kMismatch},
      {"1996-10-", kDefaultDatePicture, kDate, kMismatch},
      {"996-10-10", kDefaultDatePicture, kDate, kMismatch},
      {"1996-100-1", kDefaultDatePicture, kDate, kMismatch},
      {"1996/10/10", kDefaultDatePicture, kDate, kMismatch},
      {"23::5", kDefaultTimePicture, kTime, "230005"},
      {"12:30 PM", "hh:mm", kTime, "123000"},
      {"12:30AM", "hh:mm", kTime, "003000"},
      {"1:05  pm", "hh:mm", kTime, "130500"},
      {"13:00 PM", "hh:mm", kTime, kMismatch},
  };
  for (const auto& [text, picture, kind, expected] : cases) {
    std::string stored = kMismatch;
    EXPECT_EQ(VlxParseDateTime(text, picture, kind, stored),
              expected == kMismatch ? DateTextResult::kMismatch : DateTextResult::kParsed)
        << text;
    EXPECT_EQ(stored, expected) << text;
  }

  std::string stored;
  EXPECT_NE(VlxParseDateTime("12", "hhmm", kTime, stored), DateTextResult::kParsed);
}

}  // namespace
}  // namespace tarnel
