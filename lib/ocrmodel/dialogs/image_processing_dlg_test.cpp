/*
 * Drives the setup dialog through its controls and compares the template before and after OK or
 * Cancel. One dialog and one template serve a whole test, so a second Run starts from what the
 * first one stored. The tests pin down which changes reach the template at once and which wait for
 * OK.
 */
#include "lib/ocrmodel/dialogs/image_processing_dlg.h"

#include <QCheckBox>

#include "lib/ocrmodel/dialogs/dialog_fixture.h"
#include "tests/support/window_checks.h"

namespace tarnel {
namespace {

using test::ModalEnd;

class ImageProcessingDlgTest : public OcrDialogTest {
 protected:
  // Clicking the button opens a second modal dialog inside the running one; the script acts on
  // that inner dialog. The button's object name is the step's name plus "Setup".
  ModalEnd OpenStep(const QString& step, const test::ModalScript& script) {
    return test::RunModal([&] { test::Click(test::Find(dialog, step + "Setup")); }, script);
  }

  ModalEnd Run(const std::function<void()>& script) {
    return test::RunModal(dialog, [&](QDialog&) { script(); });
  }

  // The template and the environment belong to the base fixture, so they are built before this
  // dialog and outlive it.
  CImageProcessingDlg dialog{setup, &environment};
};

// Each button must be disabled until its box is clicked. The steps' dialogs are opened without
// being confirmed, so their parameters stay as they were.
TEST_F(ImageProcessingDlgTest, EachStepThatIsSwitchedOnLeadsToItsUsableDialog) {
  const struct {
    const char* name;
    const char* label;
    const char* caption;
  } steps[] = {{"blackBorder", "Black Border", "Black Border Properties"},
               {"deshade", "Deshade", "Deshade Properties"},
               {"deskew", "Deskew", "Deskew Properties"},
               {"despeckle", "Despeckle", "Despeckle Properties"},
               {"imageFilters", "Image Filters", "Image Filter Properties"},
               {"lineRemoval", "Line Removal", "Line Removal Properties"},
               {"streakRemoval", "Streak Removal", "Streak Properties"}};
  const auto script = [&] {
    for (const auto& step : steps) {
      EXPECT_FALSE(test::Find(dialog, QString(step.name) + "Setup")->isEnabled());
      test::Click(dialog, step.label);
      OpenStep(step.name, [&](QDialog& options) {
        EXPECT_EQ(options.windowTitle(), step.caption);
        test::ExpectUsable(options);
      });
    }
    test::ExpectUsable(dialog);
    test::Click(dialog, "Save processed image");
    // Eight boxes are on by now, yet the template still equals a fresh one, because the switches
    // wait for OK.
    EXPECT_TRUE(setup.cleanup() == CleanupSettings());
    test::Click(dialog, "OK");
  };
  EXPECT_EQ(Run(script), ModalEnd::kOk);

  CleanupSettings expected;
  expected.SetCleanupDefaults(true);
  // The defaults have the other steps on already; these four numbers are what the clicks add to
  // them.
  expected.m_deshade = expected.m_saveProcessedImage = 1;
  expected.m_lineRemovalH = expected.m_lineRemovalV = 1;
  EXPECT_TRUE(setup.cleanup() == expected);
  EXPECT_TRUE(setup.m_cleanupEdited);
}

// The click on the box makes the pending pair 1 and 1. The inner OK then stores 0 and 1, and the
// outer OK must not put the earlier pair back.
TEST_F(ImageProcessingDlgTest, TheDirectionsChosenInLineRemovalPropertiesSurviveOk) {
  Run([&] {
    test::Click(dialog, "Line Removal");
    OpenStep("lineRemoval", [](QDialog& options) {
      for (const char* control : {"Vertical", "Enable", "OK"}) test::Click(options, control);
    });
    test::Click(dialog, "OK");
  });
  EXPECT_EQ(setup.m_lineRemovalH, 0);
  EXPECT_EQ(setup.m_lineRemovalV, 1);

  // Only a click on the box, which switches both, is a change.
  Run([&] { test::Press(dialog, Qt::Key_Escape); });
  EXPECT_TRUE(boxes.shown.empty());
  // Two clicks lead from 0 and 1 to 0 and 0, then to 1 and 1. The box looks as before, but the
  // pair differs from the stored one, so Cancel asks.
  Run([&] {
    test::Click(dialog, "Line Removal");
    test::Click(dialog, "Line Removal");
    CancelAndAnswer(dialog, os::BoxAnswer::kYes);
  });
  EXPECT_EQ(setup.m_lineRemovalH, 0);
}

TEST_F(ImageProcessingDlgTest, FiltersComeBackWhenTheyAreSwitchedOnAgain) {
  setup.m_filterShadow = kFilterOutline;
  setup.m_filterBits = kFilterOutline | kFiltersOn;
  Run([&] {
    test::Click(dialog, "Image Filters");
    // The filter is gone from the mask before any OK, while kFiltersOn stays, as SaveControls
    // alone changes it.
    EXPECT_EQ(setup.m_filterBits, kFiltersOn);
    test::Click(dialog, "Image Filters");
    test::Press(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(setup.m_filterBits, kFilterOutline | kFiltersOn);
  EXPECT_TRUE(boxes.shown.empty());
}

// After Reset the streak width is already 1, but m_deshade is still 1 as well. That difference
// makes Cancel ask, and the answer kCancel keeps the dialog open for OK. The hidden save switch is
// reset along with the others.
TEST_F(ImageProcessingDlgTest, ResetWritesTheParametersAtOnceAndTheSwitchesAtOk) {
  setup.m_streakWidth = 9;
  setup.m_deshade = setup.m_lineRemovalV = setup.m_saveProcessedImage = 1;
  dialog.HideSaveOption();
  Run([&] {
    EXPECT_FALSE(test::Find(dialog, "saveImage")->isVisible());
    test::Click(dialog, "Reset");
    CancelAndAnswer(dialog, os::BoxAnswer::kCancel);
    EXPECT_EQ(setup.m_streakWidth, 1);
    EXPECT_EQ(setup.m_deshade, 1);
    test::Click(dialog, "OK");
  });
  CleanupSettings expected;
  expected.SetCleanupDefaults(true);
  EXPECT_TRUE(setup.cleanup() == expected);
}

}  // namespace
}  // namespace tarnel
