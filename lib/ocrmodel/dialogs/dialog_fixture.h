// What the tests of these dialogs share.
#pragma once

#include <QLineEdit>

#include "lib/ocrmodel/ocrgtpl.h"
#include "tests/support/sandbox.h"
#include "tests/support/widgets.h"

namespace tarnel {

class OcrDialogTest : public test::SandboxTest {
 protected:
  OcrDialogTest() {
    environment.directory = test::kProductDirectory;
    test::PutFile("C:\\TARNEL\\vlxmsg.txt",
                  "0x000a051d,Discard?\r\n0x000a064f,Language!\r\n0x000a0650,Country!\r\n");
  }

  static void Enter(const QDialog& dialog, const QString& label, const QString& text) {
    test::Type(test::Control<QLineEdit>(dialog, label), text);
  }

  // Presses Escape, expects the question of Cancel and answers it.
  void CancelAndAnswer(QDialog& dialog, os::BoxAnswer answer) {
    boxes.Answer(answer);
    test::Press(dialog, Qt::Key_Escape);
    EXPECT_THAT(boxes.TakeTexts(), testing::ElementsAre("Discard?"));
  }

  VlxEnvironment environment;
  COcrTemplate setup{nullptr, SetupKind::kFullText, 1, nullptr};
};

}  // namespace tarnel
