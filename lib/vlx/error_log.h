// The monthly error log that all programs of the product append to.
#pragma once

#include <string_view>

#include "platform/os/clock.h"
#include "platform/os/error.h"

namespace tarnel {

// Appends `entry` as one line to the log of `when`'s month in `directory`. A log that stays busy
// through all attempts gives a message box.
os::Error AppendToErrorLog(std::string_view directory, const os::DateTime& when,
                           std::string_view entry);

}  // namespace tarnel
