// The checks must be able to fail.

#include "tests/support/window_checks.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include "tests/support/widgets.h"

namespace tarnel::test {
namespace {

using testing::ElementsAre;

TEST(WindowChecksTest, FindEachKindOfFault) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  const auto add = [&](QWidget* control) {
    layout->addWidget(control);
    return control;
  };
  add(new QPushButton("&Save", &window));
  // Without focus it drops out of the Tab round and is reported as unreachable, while its mnemonic
  // still clashes with that of Save.
  add(new QPushButton("&Skip", &window))->setFocusPolicy(Qt::NoFocus);
  add(new QPushButton("Next", &window));
  QWidget* label = add(new QLabel("&Name", &window));
  // The label gets just the width its text needs now, so it fits at the normal font and is clipped
  // only when the font is doubled. A wider label could pass both measurements.
  label->setFixedWidth(label->sizeHint().width());
  Show(window);

  EXPECT_THAT(ClippedControls(window), ElementsAre("Name (font doubled)"));
  EXPECT_THAT(MnemonicFaults(window), ElementsAre("&Save and &Skip", "&Name has no buddy"));
  EXPECT_THAT(TabOrder(window), ElementsAre("Save", "Next"));
  EXPECT_THAT(UnreachableControls(window), ElementsAre("Skip"));
}

}  // namespace
}  // namespace tarnel::test
