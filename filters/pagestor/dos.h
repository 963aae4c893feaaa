// The clock and the file errors, in the filter's terms.
#pragma once

#include "platform/imaging/storage_message.h"
#include "platform/os/error.h"

namespace tarnel::filters {

struct DosDateTime {
  uint16_t year, month, day, hour, minute, second;
  uint16_t milliseconds;  // In steps of ten.
  uint16_t weekday;       // 0 is Sunday.
};

// The local date and time. GetDateTime is the same with an error word, which is always 0.
void GetDosDateTime(DosDateTime& record);
StorageError GetDateTime(DosDateTime& record);

StorageError MapDosError(os::Error error);

}  // namespace tarnel::filters
