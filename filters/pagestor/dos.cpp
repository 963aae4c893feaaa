/*
 * Puts the local time into 16-bit fields and sorts DOS error numbers into three filter errors.
 */
#include "filters/pagestor/dos.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/os/clock.h"

namespace tarnel::filters {

void GetDosDateTime(DosDateTime& record) {
  // Dividing and multiplying again drops the last digit: 987 becomes 980.
  constexpr int kTick = 10;
  const os::DateTime now = os::LocalTime();
  // The slashes build a calendar date and divide nothing.
  const std::chrono::weekday weekday(std::chrono::year(now.year) / now.month / now.day);
  record = {LowWord(now.year),
            LowWord(now.month),
            LowWord(now.day),
            LowWord(now.hour),
            LowWord(now.minute),
            LowWord(now.second),
            LowWord(now.millisecond / kTick * kTick),
            LowWord(weekday.c_encoding())};
}

StorageError GetDateTime(DosDateTime& record) {
  GetDosDateTime(record);
  return SFE_NONE;
}

StorageError MapDosError(os::Error error) {
  // A missing file, path or network name.
  constexpr std::array kNotFound = {2, 3, 51, 52, 53};
  // Access denied, the current directory, a drive that cannot be written.
  constexpr std::array kDenied = {5, 16, 19, 20, 21, 65};
  if (std::ranges::count(kNotFound, static_cast<int>(error))) return SFE_NOTFOUND;
  if (std::ranges::count(kDenied, static_cast<int>(error))) return SFE_ACCESS;
  // Whatever is in neither list ends here, 4 for example. So would success, which callers must
  // rule out first, as CheckFile does.
  return SFE_FAIL;
}

}  // namespace tarnel::filters
