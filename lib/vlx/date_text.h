// Dates and times between their text and their stored form, YYYYMMDD or HHMMSS.
//
// A picture such as "dd.MM.yy" has at most five slots: units, and single separators behind them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

enum class PictureKind { kDate, kTime };

inline constexpr std::string_view kDefaultDatePicture = "yyyy-MM-dd";
inline constexpr std::string_view kDefaultTimePicture = "hh:mm:ss";

struct PictureSlot {
  char unit;  // The unit's letter, or the separator.
  size_t count;
};

enum class DateTextResult { kParsed = 0, kBadPicture = 1, kMismatch = 2 };

// The slots, or nothing for a bad picture.
std::optional<std::vector<PictureSlot>> VlxParseDatePicture(std::string_view picture,
                                                            PictureKind kind);

// The text of a stored value, or nothing for a bad picture. Digits that the value lacks give no
// text.
std::optional<std::string> VlxFormatDateTime(std::string_view stored, std::string_view picture,
                                             PictureKind kind);

// The stored form of a text. Two-digit years lie in the 1900s, and a time may end in AM or PM.
// Ranges are not checked, except that a month or a day is not 0. A failure leaves `stored` alone.
DateTextResult VlxParseDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                                std::string& stored);

}  // namespace tarnel
