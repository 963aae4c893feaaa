/*
 * Opens message boxes modally, presses a key or reads the open box, and checks answer, caption and
 * text. One test walks a table of button sets; the other leaves out the caption, and then the text
 * too, to see what is shown instead.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "tests/support/widgets.h"

namespace tarnel::ui {
namespace {

using os::BoxAnswer;
using os::BoxButtons;

TEST(MessageBoxTest, EnterGivesTheDefaultAndEscapeWhatChangesLeast) {
  const struct {
    BoxButtons buttons;
    // When empty, the first button of the set is the default.
    std::optional<BoxAnswer> preferred;
    Qt::Key key;
    BoxAnswer answer;
  } cases[] = {
      {BoxButtons::kOk, {}, Qt::Key_Escape, BoxAnswer::kOk},
      {BoxButtons::kOkCancel, {}, Qt::Key_Return, BoxAnswer::kOk},
      {BoxButtons::kYesNo, {}, Qt::Key_Return, BoxAnswer::kYes},
      {BoxButtons::kYesNo, BoxAnswer::kNo, Qt::Key_Return, BoxAnswer::kNo},
      {BoxButtons::kYesNo, {}, Qt::Key_Escape, BoxAnswer::kNo},
      {BoxButtons::kYesNoCancel, {}, Qt::Key_Escape, BoxAnswer::kCancel},
      {BoxButtons::kRetryCancel, {}, Qt::Key_Return, BoxAnswer::kRetry},
  };
  for (const auto& each : cases) {
    const os::MessageBox box{.text = "?", .buttons = each.buttons, .defaultAnswer = each.preferred};
    // The streamed difference is the row's index, which tells the failing case.
    test::RunModal([&] { EXPECT_EQ(RunMessageBox(box), each.answer) << &each - cases; },
                   [&](QDialog& window) {
                     test::Press(window, each.key);
                     // Lets the box handle the key and close before the script ends.
                     test::ProcessEventsUntil([&] { return !window.isVisible(); });
                   });
  }
}

TEST(MessageBoxTest, ShowsItsTextLiterallyUnderTheProgramsTitle) {
  // The boxes below give no caption, so their title has to come from this name.
  QApplication::setApplicationName("Tarnel Administration");
  test::RunModal(
      [] {
        RunMessageBox({"<b>x</b>", os::BoxIcon::kStop});
      },
      [](QDialog& window) {
        const auto& box = dynamic_cast<QMessageBox&>(window);
        EXPECT_EQ(box.windowTitle(), "Tarnel Administration");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
      });
  test::RunModal([] { RunMessageBox({}); },
                 [](QDialog& window) {
                   EXPECT_EQ(dynamic_cast<QMessageBox&>(window).text(),
                             "Tarnel Administration Error.");
                 });
}

}  // namespace
}  // namespace tarnel::ui
