// The date and time fields of records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/lmr/lmrcodes.h"
#include "lib/vlx/date_text.h"
#include "platform/os/fixed_text.h"

namespace tarnel {

// YYYYMMDD or HHMMSS.
using LmrDateTime = os::FixedText<20>;

// What a new record holds.
inline constexpr std::string_view kInitialDate = "19010101";
inline constexpr std::string_view kInitialTime = "000000";

// The stored form of `text`, or one of the four date and time codes, which is not recorded and
// leaves `stored` alone. An empty picture is a bad one.
ResultCode LmrParseDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                            std::string& stored);

// The same into a record's field, which keeps its value on a failure.
template <size_t N>
ResultCode LmrParseDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                            os::FixedText<N>& field) {
  std::string stored;
  const ResultCode result = LmrParseDateTime(text, picture, kind, stored);
  if (result == kOk) field = stored;
  return result;
}

// The text of a stored value; by the default picture when `picture` is empty or bad.
std::string LmrFormatDateTime(std::string_view stored, std::string_view picture, PictureKind kind);

}  // namespace tarnel
