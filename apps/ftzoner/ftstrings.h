// The texts of the full-text setup program.
#pragma once

#include <span>

#include "platform/ui/string_table.h"

namespace tarnel {

enum FullTextString : ui::StringId {
  kStrRequiredInfo = 4,
  kStrNoDictionary = 9,  // %1: the path.
  kStrTitle = 10,
  kStrQueue = 11,
  kStrFirstErrorFlag = 12,  // The error flags on offer; the first is the default.
  kStrLastErrorFlag = 15,
  kStrCaption = 1415,  // %1: the queue, %2: the class.
};

std::span<const ui::StringEntry> FullTextStrings();

}  // namespace tarnel
