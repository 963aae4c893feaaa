/*
 * Opens the file dialog on a sandbox folder and works it as a user would, by choosing a type or
 * typing a name. Browse returns what BrowseForFile gave, and Lists compares the names on show with
 * the expected ones.
 */
#include "platform/ui/file_dialog.h"

#include <set>

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

#include "platform/os/path.h"
#include "platform/ui/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/widgets.h"

namespace tarnel::ui {
namespace {

class FileDialogTest : public test::SandboxTest {
 protected:
  FileDialogTest() {
    // The mixed case shows that patterns ignore it, PAGE has no extension, and the folder SUB must
    // appear under every pattern.
    for (const char* name : {"A.TIF", "b.tif", "NOTES.TXT", "PAGE", "SUB\\C.TIF"}) {
      test::PutFile(os::JoinPath("C:\\SCANS", name), "x");
    }
  }

  static std::optional<std::string> Browse(const test::ModalScript& script) {
    std::optional<std::string> path;
    test::RunModal(
        [&] {
          path = BrowseForFile(nullptr, "c:\\scans\\a.tif",
                               "TIFF files (*.tif) | *.tif | Bare (*.) | *. |  All (*.*) | *.* | "
                               "Two | *. ; *.txt ||");
        },
        script);
    return path;
  }

  static bool Lists(const QDialog& dialog, const std::set<QString>& names) {
    const auto* list = test::Find<QListView>(dialog, "listView");
    // Qt reads folders in the background, so the list is polled until it matches; a wrong one
    // fails when the wait runs out. The set leaves the order unchecked.
    return test::ProcessEventsUntil([&] {
      std::set<QString> shown;
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        shown.insert(list->model()->index(row, 0, list->rootIndex()).data().toString());
      }
      return shown == names;
    });
  }

  // Qt keeps file dialog settings below this folder, and those of the user must not affect the
  // test.
  test::ScopedEnvironment settings_{"XDG_CONFIG_HOME", root.path()};
};

TEST_F(FileDialogTest, FiltersAreDosPatterns) {
  EXPECT_FALSE(Browse([](QDialog& dialog) {
    auto* types = test::Find<QComboBox>(dialog, "fileTypeCombo");
    EXPECT_TRUE(Lists(dialog, {"SUB", "A.TIF", "b.tif"}));
    test::Choose(types, "Bare (*.)");
    EXPECT_TRUE(Lists(dialog, {"SUB", "PAGE"}));
    test::Choose(types, "All (*.*)");
    EXPECT_TRUE(Lists(dialog, {"SUB", "A.TIF", "b.tif", "NOTES.TXT", "PAGE"}));
    test::Choose(types, "Two");
    EXPECT_TRUE(Lists(dialog, {"SUB", "NOTES.TXT", "PAGE"}));
  }));
}

TEST_F(FileDialogTest, GivesFilesBelowADriveInDriveForm) {
  const std::string outside = root.path() + "/outside.tif";
  // A bare name counts from the start folder, a typed path comes back in the case on disk, a path
  // below no drive stays as it is, and a missing folder keeps the dialog open, which gives
  // nothing.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"b.tif", "C:\\SCANS\\b.tif"},
      {"c:\\scans\\sub\\c.tif", "C:\\SCANS\\SUB\\C.TIF"},
      {outside, outside},
      {"C:\\NOWHERE\\A.TIF", std::nullopt},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(Browse([&](QDialog& dialog) {
                auto* name = test::Find<QLineEdit>(dialog, "fileNameEdit");
                name->setText(ToQt(each.first));
                name->setFocus();
                test::Press(dialog, Qt::Key_Return);
              }),
              each.second);
  }
}

}  // namespace
}  // namespace tarnel::ui
