/*
 * Drives a shown spin button with clicks and keys and records the signals as a string, which
 * checks their order as well as their number.
 */
#include "platform/display/spin_button.h"

#include "tests/support/widgets.h"

namespace tarnel::display {
namespace {

TEST(SpinButtonTest, StepsOnceForEachClickAndArrowKey) {
  SpinButton spin;
  std::string steps;
  QObject::connect(&spin, &SpinButton::SpinUp, [&] { steps += '+'; });
  QObject::connect(&spin, &SpinButton::SpinDown, [&] { steps += '-'; });
  test::Show(spin);
  spin.setFocus();

  test::Click(test::Find(spin, "up"));
  test::Click(test::Find(spin, "down"));
  test::Press(spin, Qt::Key_Down);
  // Not a key that steps, so five inputs give four signs.
  test::Press(spin, Qt::Key_Left);
  test::Press(spin, Qt::Key_Up);
  EXPECT_EQ(steps, "+--+");
}

}  // namespace
}  // namespace tarnel::display
