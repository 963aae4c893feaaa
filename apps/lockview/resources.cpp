/*
 * Draws the console's icon from an XPM picture held in the code. Qt needs its GUI application
 * object before a QPixmap can be made.
 */
#include "apps/lockview/resources.h"

#include <QPixmap>

namespace tarnel::lockview {

QIcon ConsoleIcon() {
  // clang-format off
  static constexpr const char* CN_ICON[] = {
      "16 16 4 1", ". c None", "s c #707880", "# c #403010", "o c #E0B030",
      "................",
      "......ssss......",
      ".....ssssss.....",
      "....sss..sss....",
      "....ss....ss....",
      "....ss....ss....",
      "....ss....ss....",
      "..############..",
      "..#oooooooooo#..",
      "..#oooo##oooo#..",
      "..#oooo##oooo#..",
      "..#oooo##oooo#..",
      "..#oooo##oooo#..",
      "..#oooooooooo#..",
      "..############..",
      "................",
  };
  // clang-format on
  constexpr int kLargeSize = 64;
  // Scaling from 16 to 64 without smoothing turns each picture cell into a block of 4 by 4 pixels.
  return QPixmap(CN_ICON).scaled(kLargeSize, kLargeSize);
}

}  // namespace tarnel::lockview
