// The form and the dialogs behind its buttons.
#include <QTest>

#include "apps/ftzoner/app_fixture.h"
#include "platform/ui/text.h"
#include "tests/support/window_checks.h"

namespace tarnel {
namespace {

using test::Choose;
using test::Click;
using test::ModalEnd;
using testing::ElementsAre;
using testing::StartsWith;

constexpr const char* kSeparators = "Perform OCR on separator sheets";

using FullTextFormTest = test::FullTextAppTest;

bool IsChecked(const QWidget& window, const QString& text) {
  return test::Control<QAbstractButton>(window, text)->isChecked();
}

// Nothing is stored before this start, so the form shows what the program proposes. The path
// expected in the dictionary field is that of the file created first.
TEST_F(FullTextFormTest, ANewSetupOpensWithTheDefaults) {
  test::PutFile("C:\\TARNEL\\ocrdict.txt", "");
  ASSERT_TRUE(Start());
  EXPECT_EQ(dictionary()->text(), "C:\\TARNEL\\ocrdict.txt");
  EXPECT_TRUE(IsChecked(form(), "Check"));
  EXPECT_TRUE(IsChecked(form(), kSeparators));
  // An index of -1 is Qt's mark for no selection: the list has 50 entries, and the user has to
  // pick one before a save.
  EXPECT_EQ(outputFormat()->currentIndex(), -1);
  EXPECT_EQ(outputFormat()->count(), 50);
  EXPECT_EQ(errorFlag()->currentText(), "^");
  EXPECT_THAT(test::Items(errorFlag()), ElementsAre("^", "&", "#", "~"));
  EXPECT_THAT(test::TabOrder(form()),
              ElementsAre("dictionary", "browse", "spellCheck", "outputFormat", "errorFlag",
                          "separatorOcr", "save", "advanced", "language", "imageCleanup", "close"));
  test::ExpectUsable(form());
  // A form left at its defaults is no change, even though there is no stored setup to compare it
  // with.
  EXPECT_FALSE(AsksToSave());

  // Return goes to the button that has the focus, so this saves by keyboard. The save gets past
  // the proposed dictionary and stops at the output format.
  test::Control(form(), "Save")->setFocus();
  test::Press(form(), Qt::Key_Return);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgSelectOutputFormat)));
}

TEST_F(FullTextFormTest, EachControlOfANewSetupCountsAsAChange) {
  // The lambdas fetch their controls when they run, not when the table is built, because the
  // program is started anew for each of them.
  const std::function<void()> kChanges[] = {
      [&] { test::Type(dictionary(), "C:\\OWN.TXT"); }, [&] { Click(form(), "None"); },
      [&] { Choose(outputFormat(), "Excel (*.XLS)"); }, [&] { Choose(errorFlag(), "~"); },
      [&] { Click(form(), kSeparators); }};
  for (const auto& change : kChanges) {
    // With a start and an exit in each pass, the question can come from this one change alone and
    // not from an earlier one.
    ASSERT_TRUE(Start());
    change();
    EXPECT_TRUE(AsksToSave());
    Exit();
  }
}

TEST_F(FullTextFormTest, SavesWhatItShowsAndShowsItAgain) {
  test::PutFile("C:\\WORDS\\OWN.TXT", "");
  ASSERT_TRUE(Start());
  InDialog("Browse...", [](QDialog& dialog) {
    test::Find<QLineEdit>(dialog, "fileNameEdit")->setText("C:\\WORDS\\OWN.TXT");
    dialog.accept();
  });
  Click(form(), "None");
  // The 5.2 entry is stored as code 222, and 222 is shown as the 5.1 entry after the next start.
  // The expectation further down therefore names another text than the one chosen here.
  Choose(outputFormat(), "WordPerfect 5.2 (*.DOC)");
  // The selection makes the typed text replace the default "^". Of the two characters typed, the
  // first alone is stored: "?!" ends as '?'.
  errorFlag()->lineEdit()->selectAll();
  QTest::keyClicks(errorFlag(), "?!");
  Click(form(), kSeparators);
  Click(form(), "Save");
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), HOSTCODE_SAVED);
  // The cast copies the settings part out of the stored template, so the rest of the template
  // takes no part in the comparison. The dictionary is checked through the form after the second
  // start.
  EXPECT_EQ(static_cast<FullTextSettings>(*StoredSetup()), (FullTextSettings{1, 222, '?', true}));

  ASSERT_TRUE(Start());
  EXPECT_EQ(dictionary()->text(), "C:\\WORDS\\OWN.TXT");
  EXPECT_TRUE(IsChecked(form(), "None"));
  EXPECT_EQ(outputFormat()->currentText(), "WordPerfect 5.1 (*.DOC)");
  EXPECT_EQ(errorFlag()->currentText(), "?");
  EXPECT_FALSE(IsChecked(form(), kSeparators));
  // Saving a setup that has not changed leaves the completion code at HOSTCODE_EXISTING, whereas
  // the first run, which stored something new, ended with HOSTCODE_SAVED.
  Click(form(), "Save");
  EXPECT_TRUE(Close());
  EXPECT_EQ(Exit(), HOSTCODE_EXISTING);
}

TEST_F(FullTextFormTest, EveryStoredErrorFlagSurvivesASave) {
  // The three flags are no character at all, one that the list offers, and a byte above the ASCII
  // range that the list does not offer. Each must come through the form's text and back as the
  // same single byte.
  for (const char flag : {'\0', '&', '\xA7'}) {
    GivenSetup([&](auto& setup) { setup.m_errorFlag = flag; });
    ASSERT_TRUE(Start());
    Click(form(), "Save");
    Exit();
    EXPECT_EQ(StoredSetup()->m_errorFlag, flag);
  }
}

TEST_F(FullTextFormTest, RefusesWhatCannotBeSaved) {
  // The file is there, so the refusal below is not about a missing file.
  test::PutFile("C:\\MY WORDS.TXT", "");
  ASSERT_TRUE(Start());
  test::Type(dictionary(), "C:\\MY WORDS.TXT");
  Click(form(), "Save");
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(StartsWith("The OCR dictionary 'C:\\MY WORDS.TXT' does")));
  // The refused name is cleared from the field. That is why the second save gets past the
  // dictionary and complains about the output format instead.
  EXPECT_EQ(dictionary()->text(), "");

  Click(form(), "Save");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgSelectOutputFormat)));
  EXPECT_TRUE(outputFormat()->hasFocus());

  Choose(outputFormat(), "None");
  // The form is now complete, so the batch is the one thing left to stop the save. Since nothing
  // was stored, the run ends with HOSTCODE_NOT_ADDED.
  AddBatch(docClass.id);
  Click(form(), "Save");
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(Text(kMsgOneBatch), Text(kMsgBatchesBlockChange, "Invoices")));
  EXPECT_EQ(Exit(), HOSTCODE_NOT_ADDED);
}

// The OCR header holds 250 bytes of the dictionary's path.
TEST_F(FullTextFormTest, ADictionaryPathTooLongToStoreIsRefusedAndTheSetupKeepsItsOwn) {
  test::PutFile("C:\\WORDS.TXT", "");
  GivenSetup([](auto& setup) { setup.SetDictionary("C:\\WORDS.TXT"); });
  // The path is one byte over the limit. C3 89 is a single letter in UTF-8, so the path has fewer
  // characters than bytes, and a check that counted characters could let it pass.
  const std::string words = test::PathOfSize(251, "WORDS.TXT", "\xC3\x89");
  test::PutFile(words, "");
  const auto tooLong =
      StartsWith("This path is too long to be stored: it may have at most 250 bytes");
  ASSERT_TRUE(Start());

  // A path picked in the file dialog is refused before it reaches the field, which keeps the
  // stored name.
  InDialog("Browse...", [&](QDialog& dialog) {
    test::Find<QLineEdit>(dialog, "fileNameEdit")->setText(ui::ToQt(words));
    dialog.accept();
  });
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(tooLong));
  EXPECT_EQ(dictionary()->text(), "C:\\WORDS.TXT");

  // A typed path is not refused until the save. It then stays in the field with the focus on it,
  // so that the user can shorten it.
  test::Type(dictionary(), ui::ToQt(words));
  Click(form(), "Save");
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(tooLong));
  EXPECT_EQ(dictionary()->text(), ui::ToQt(words));
  EXPECT_TRUE(dictionary()->hasFocus());
  // The refused text still differs from the stored setup, so closing asks about it. The answer No
  // leaves the stored path alone.
  EXPECT_TRUE(CloseAnswering({os::BoxAnswer::kNo}));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgSaveChanges)));
  EXPECT_EQ(StoredSetup()->m_dictionary, "C:\\WORDS.TXT");
}

TEST_F(FullTextFormTest, WhatADialogChangesIsAskedAboutAndSaved) {
  const std::pair<QString, test::ModalScript> kDialogs[] = {
      {"Advanced...", [](QDialog& dialog) { Click(dialog, "Points"); }},
      {"Language...",
       [](QDialog& dialog) { Choose(test::Control<QComboBox>(dialog, "Language:"), "DUTCH"); }},
      {"Image Cleanup...", [](QDialog& dialog) { Click(dialog, "Save processed image"); }}};
  GivenSetup();
  ASSERT_TRUE(Start());
  for (const auto& [button, change] : kDialogs) {
    // Before C++20 a lambda cannot capture a structured binding by its name, so the init-capture
    // makes a reference to it.
    InDialog(button, [&change = change](QDialog& dialog) {
      change(dialog);
      Click(dialog, "OK");
    });
    EXPECT_TRUE(AsksToSave()) << button.toStdString();
    // The save settles this dialog's change, so that the next question can come only from the next
    // dialog.
    Click(form(), "Save");
  }
  // OK in a dialog where nothing was touched must not count as a change.
  InDialog("Advanced...", [](QDialog& dialog) { Click(dialog, "OK"); });
  EXPECT_TRUE(Close());

  const auto stored = StoredSetup();
  EXPECT_EQ(stored->m_points, kOptionOff);
  EXPECT_EQ(LanguageName(stored->m_language), "DUTCH");
  EXPECT_EQ(stored->m_saveProcessedImage, 1);
}

TEST_F(FullTextFormTest, EachAdvancedControlHasItsCode) {
  using O = OcrOptions;
  // Each row gives the caption to click, the option that it sets and the code that the option must
  // then have.
  const struct {
    const char* control;
    int32_t O::*option;
    int32_t code;
  } kClicks[] = {{"Bold", &O::m_bold, 1},
                 {"Italic", &O::m_italic, 1},
                 {"Underline", &O::m_underline, 1},
                 {"Fixed Pitch", &O::m_fixedPitch, 2},
                 {"Points", &O::m_points, 1},
                 {"X/Y Locations", &O::m_xyLocations, 1},
                 {"Medium", &O::m_markLevel, 102},
                 {"Low", &O::m_markLevel, 101},
                 {"Best No Fill", &O::m_textFill, 1},
                 {"Numeric", &O::m_textContent, 2},
                 {"Alpha", &O::m_textContent, 3},
                 {"Dark Paper", &O::m_background, 2},
                 {"Light Text", &O::m_background, 3},
                 {"90", &O::m_rotation, 2},
                 {"180", &O::m_rotation, 3},
                 {"270", &O::m_rotation, 4},
                 {"Automatic", &O::m_rotation, 5},
                 {"ANSI", &O::m_characterSet, 2}};
  ASSERT_TRUE(Start());
  for (const auto& click : kClicks) {
    InDialog("Advanced...", [&](QDialog& dialog) {
      // The passes share one run and one template, so "Defaults" has to undo the click before.
      // Without it, the "Italic" pass would still find the code that "Bold" has set.
      for (const char* control : {"Defaults", click.control, "OK"}) Click(dialog, control);
    });
    // All options are compared, not just the one clicked, so a control that also alters another
    // option fails here. For "Low", the expected value is the defaults with m_markLevel at 101.
    OcrOptions expected = kFullTextDefaults;
    expected.*click.option = click.code;
    EXPECT_EQ(app->setup().options(), expected) << click.control;
  }
}

TEST_F(FullTextFormTest, TheTextFillSetsTheAttributesAndCancelKeepsNothing) {
  ASSERT_TRUE(Start());
  const ModalEnd end = InDialog("Advanced...", [&](QDialog& dialog) {
    test::ExpectUsable(dialog);
    Click(dialog, "Fixed Pitch");
    // "Stream" clears the five attributes and "Best Fill" sets them again. "Fixed Pitch" was
    // clicked before the loop and must stay checked through both.
    for (const QString fill : {"Stream", "Best Fill"}) {
      Click(dialog, fill);
      for (const char* attribute : {"Bold", "Italic", "Underline", "Points", "X/Y Locations"}) {
        EXPECT_EQ(IsChecked(dialog, attribute), fill != "Stream") << attribute;
      }
      EXPECT_TRUE(IsChecked(dialog, "Fixed Pitch"));
    }
    // The answer has to be ready before Escape is pressed, because the question comes up while the
    // key is being handled.
    boxes.Answer(os::BoxAnswer::kYes);
    test::Press(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(end, ModalEnd::kCancel);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgDiscardChanges)));
  EXPECT_EQ(app->setup().options(), kFullTextDefaults);
  EXPECT_FALSE(AsksToSave());
}

}  // namespace
}  // namespace tarnel
