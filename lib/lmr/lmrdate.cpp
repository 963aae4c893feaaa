/*
 * Turns dates and times from picture text into their stored form and back, mapping the parser's
 * answer to a date or a time code on the way in.
 */
#include "lib/lmr/lmrdate.h"

namespace tarnel {

ResultCode LmrParseDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                            std::string& stored) {
  const bool isDate = kind == PictureKind::kDate;
  const DateTextResult result =
      picture.empty() ? DateTextResult::kBadPicture : VlxParseDateTime(text, picture, kind, stored);
  if (result == DateTextResult::kBadPicture) return isDate ? kErrDatePicture : kErrTimePicture;
  if (result == DateTextResult::kMismatch) return isDate ? kErrDateText : kErrTimeText;
  return kOk;
}

std::string LmrFormatDateTime(std::string_view stored, std::string_view picture, PictureKind kind) {
  if (!picture.empty()) {
    if (auto text = VlxFormatDateTime(stored, picture, kind)) return *text;
  }
  // Also reached when `picture` is set but cannot be used; a value that the default cannot format
  // either gives an empty text.
  const std::string_view fallback =
      kind == PictureKind::kDate ? kDefaultDatePicture : kDefaultTimePicture;
  return VlxFormatDateTime(stored, fallback, kind).value_or("");
}

}  // namespace tarnel
