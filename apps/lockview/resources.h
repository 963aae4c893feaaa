// The console's strings and its icon.
#pragma once

#include <array>

#include <QIcon>

#include "platform/ui/string_table.h"

namespace tarnel::lockview {

inline constexpr ui::StringId kStringCaption = 1;
inline constexpr ui::StringId kStringTitleFormat = 4;  // Takes the caption and the lock manager.
inline constexpr ui::StringId kStringClassName = 6;

inline constexpr auto kStrings = std::to_array<ui::StringEntry>({
    {kStringCaption, "Remote Console"},
    {2, "Lock Manager"},
    {3, "About ..."},
    {kStringTitleFormat, "%s - '%s'"},
    {5, "Not enough memory for this task."},
    {kStringClassName, "LM_MAIN"},
});

QIcon ConsoleIcon();

}  // namespace tarnel::lockview
