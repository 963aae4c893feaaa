/*
 * Runs dialogs modally and feeds them keys, clicks and text from a script while they are open.
 * StubbornDialog notes its handler calls in order and refuses to end until mayEnd is set, so one
 * run can try several ways out.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"
#include "tests/support/widgets.h"

namespace tarnel::ui {
namespace {

using test::ModalEnd;
using testing::ElementsAre;

// Ends only once it is told that it may.
class StubbornDialog : public Dialog {
 public:
  // With NoButton there is no default push button, so Enter has to reach OnOK through
  // Dialog::keyPressEvent.
  explicit StubbornDialog(QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok |
                                                                      QDialogButtonBox::Cancel) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    layout->addWidget(new QDialogButtonBox(buttons, this));
  }

  // Built before the constructor body adds the buttons, so it comes ahead of them in the focus
  // chain.
  QLineEdit* field = new QLineEdit(this);
  std::vector<std::string> calls;
  bool mayEnd = false;

 private:
  void OnInitDialog() override { calls.emplace_back("init"); }
  void OnOK() override {
    calls.emplace_back("ok");
    if (mayEnd) Dialog::OnOK();
  }
  void OnCancel() override {
    calls.emplace_back("cancel");
    if (mayEnd) Dialog::OnCancel();
  }
};

TEST(DialogTest, EveryWayOutReachesItsHandlerOnceAndCanBeRefused) {
  StubbornDialog dialog;
  EXPECT_EQ(test::RunModal(dialog,
                           [&](QDialog&) {
                             test::Press(dialog, Qt::Key_Return);
                             test::Click(dialog, "OK");
                             test::Press(dialog, Qt::Key_Escape);
                             test::Click(dialog, "Cancel");
                             dialog.close();
                           }),
            ModalEnd::kLeftOpen);
  // Return and OK, then Escape, Cancel and the close box: one entry for each, so no way out is
  // connected twice.
  EXPECT_THAT(dialog.calls, ElementsAre("init", "ok", "ok", "cancel", "cancel", "cancel"));
}

TEST(DialogTest, DoModalTellsHowItEnded) {
  const std::pair<Qt::Key, DialogResult> cases[] = {{Qt::Key_Enter, DialogResult::kOk},
                                                    {Qt::Key_Escape, DialogResult::kCancel}};
  for (const auto& each : cases) {
    StubbornDialog dialog(QDialogButtonBox::NoButton);
    dialog.mayEnd = true;
    test::RunModal([&] { EXPECT_EQ(dialog.DoModal(), each.second); },
                   [&](QDialog&) { test::Press(dialog, each.first); });
    EXPECT_EQ(dialog.calls.size(), 2U);
  }
}

TEST(DialogTest, WithoutParentItIsCentredOnTheActiveWindowAndSuspendsTheWaitCursor) {
  QWidget owner;
  owner.setGeometry(300, 250, 400, 300);
  test::Show(owner);
  StubbornDialog dialog;
  {
    const WaitCursor wait;
    test::RunModal(dialog, [&](QDialog&) {
      EXPECT_LT((dialog.geometry().center() - owner.geometry().center()).manhattanLength(), 60);
      // The wait cursor object is still alive here; the dialog only suspends it, and it is back
      // once the dialog has ended.
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The owner was borrowed for the run. Qt deletes children with their parent, which must not
  // happen to a dialog on the stack.
  EXPECT_EQ(dialog.parent(), nullptr);
}

TEST(DialogTest, TypingReplacesTheTextOfTheFirstField) {
  StubbornDialog dialog;
  dialog.field->setText("old");
  // Showing the dialog selects "old"; without the selection the key would add to the text.
  test::RunModal(dialog, [&](QDialog&) { test::Press(dialog, Qt::Key_7); });
  EXPECT_EQ(dialog.field->text(), "7");
}

TEST(DialogTest, TextLimitsCountBytes) {
  StubbornDialog dialog;
  LimitText(dialog.field, 4);
  // ä and ö take two bytes each: "aä" makes 3, ö would make 5 and is refused, b fills the 4, c is
  // refused.
  test::RunModal(dialog, [&](QDialog&) { test::Type(dialog.field, "aäöbc"); });
  EXPECT_EQ(FromQt(dialog.field->text()), "aäb");
}

}  // namespace
}  // namespace tarnel::ui
