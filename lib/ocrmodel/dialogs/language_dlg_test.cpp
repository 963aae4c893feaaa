/*
 * Runs the language dialog with chosen start numbers and checks the messages, the numbers and the
 * change flags it leaves behind. The message texts come from the file that the fixture writes.
 */
#include "lib/ocrmodel/dialogs/language_dlg.h"

#include <algorithm>

#include <QComboBox>

#include "lib/ocrmodel/dialogs/dialog_fixture.h"
#include "tests/support/window_checks.h"

namespace tarnel {
namespace {

using test::ModalEnd;
using testing::ElementsAre;
using LanguageDlgTest = OcrDialogTest;

// Languages and countries are numbered separately, so the same 9 means a different thing in each
// list.
constexpr int32_t kGerman = 9;
constexpr int32_t kGermany = 9;

QComboBox* List(const QDialog& dialog, const char* label) {
  return test::Control<QComboBox>(dialog, label);
}

// Changes the country alone. The language's flag must stay false and its number 9, while the
// country's number becomes 21.
TEST_F(LanguageDlgTest, OffersSortedNamesAndReportsOnlyWhatChanged) {
  CLanguageDlg dialog(kGerman, kGermany, &environment);
  const auto script = [](QDialog& shown) {
    test::ExpectUsable(shown);
    EXPECT_TRUE(std::ranges::is_sorted(test::Items(List(shown, "Language:"))));
    EXPECT_TRUE(std::ranges::is_sorted(test::Items(List(shown, "Country:"))));
    EXPECT_EQ(List(shown, "Language:")->currentText(), "GERMAN");
    test::Choose(List(shown, "Country:"), "BULGARIA");
    test::Press(shown, Qt::Key_Return);
  };
  EXPECT_EQ(test::RunModal(dialog, script), ModalEnd::kOk);
  EXPECT_EQ(dialog.m_language, kGerman);
  EXPECT_FALSE(dialog.m_languageChanged);
  EXPECT_EQ(dialog.m_country, 21);
  EXPECT_TRUE(dialog.m_countryChanged);
}

TEST_F(LanguageDlgTest, OkInsistsOnBothSelections) {
  // Neither number selects a row, so both lists start empty and the first OK brings two messages.
  // Once a country is chosen, the language alone is asked for and has the focus.
  CLanguageDlg dialog(0, 12, &environment);
  const auto script = [&](QDialog& shown) {
    test::Click(shown, "OK");
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Language!", "Country!"));
    test::Choose(List(shown, "Country:"), "ITALY");
    test::Click(shown, "OK");
    EXPECT_THAT(boxes.TakeTexts(), ElementsAre("Language!"));
    EXPECT_TRUE(List(shown, "Language:")->hasFocus());
  };
  // No OK was accepted, so the script ends with the dialog still open.
  EXPECT_EQ(test::RunModal(dialog, script), ModalEnd::kLeftOpen);
}

TEST_F(LanguageDlgTest, CancelAsksAndThenReportsNoChange) {
  CLanguageDlg dialog(kGerman, kGermany, &environment);
  const auto script = [&](QDialog& shown) {
    test::Choose(List(shown, "Language:"), "DUTCH");
    // No keeps the dialog open with DUTCH still selected, so the next Escape must ask again. Yes
    // then closes it and has to take back the flag that the comparison had set.
    CancelAndAnswer(shown, os::BoxAnswer::kNo);
    CancelAndAnswer(shown, os::BoxAnswer::kYes);
  };
  EXPECT_EQ(test::RunModal(dialog, script), ModalEnd::kCancel);
  EXPECT_EQ(dialog.m_language, kGerman);
  EXPECT_FALSE(dialog.m_languageChanged);
}

}  // namespace
}  // namespace tarnel
