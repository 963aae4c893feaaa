// The seven dialogs of the clean-up steps.

#include <optional>

#include <QListWidget>
#include <QRadioButton>

#include "lib/ocrmodel/dialogs/black_border_dlg.h"
#include "lib/ocrmodel/dialogs/deshade_dlg.h"
#include "lib/ocrmodel/dialogs/deskew_dlg.h"
#include "lib/ocrmodel/dialogs/despeckle_dlg.h"
#include "lib/ocrmodel/dialogs/dialog_fixture.h"
#include "lib/ocrmodel/dialogs/image_filter_dlg.h"
#include "lib/ocrmodel/dialogs/line_removal_dlg.h"
#include "lib/ocrmodel/dialogs/streak_dlg.h"

namespace tarnel {
namespace {

using test::ModalEnd;
using testing::ElementsAre;
using testing::IsEmpty;
using Settings = CleanupSettings;

class CleanupDialogsTest : public OcrDialogTest {
 public:
  // Each call builds a new dialog over the same `setup`, so values stored by one run are what the
  // next one starts with.
  template <typename StepDialog>
  ModalEnd Run(const test::ModalScript& script) {
    StepDialog dialog(setup, VlxError(&environment));
    return test::RunModal(dialog, script);
  }
};

TEST_F(CleanupDialogsTest, EachWholeNumberFieldKeepsToItsRangeAndStoresOnlyItsValue) {
  using Self = CleanupDialogsTest;
  const struct {
    // Points to one instantiation of Run, which lets a single loop drive dialogs of different
    // types.
    ModalEnd (Self::*run)(const test::ModalScript&);
    std::string name;
    int32_t Settings::*value;
    int32_t low;
    int32_t high;
  } fields[] = {
      {&Self::Run<CDespeckleDlg>, "Height", &Settings::m_despeckleHeight, 1, 32},
      {&Self::Run<CDespeckleDlg>, "Width", &Settings::m_despeckleWidth, 1, 32},
      {&Self::Run<CBlackBorderDlg>, "White Noise Gap", &Settings::m_blackBorderGap, 0, 10},
      {&Self::Run<CStreakDlg>, "Streak Width", &Settings::m_streakWidth, 0, 10},
      {&Self::Run<CDeshadeDlg>, "Minimum Width of Area", &Settings::m_deshadeMinWidth, 50, 65535},
      {&Self::Run<CDeshadeDlg>, "Minimum Height of Area", &Settings::m_deshadeMinHeight, 20, 65535},
      {&Self::Run<CDeshadeDlg>, "Maximum Speckle Width", &Settings::m_deshadeMaxSpeckleWidth, 1,
       12},
      {&Self::Run<CDeshadeDlg>, "Maximum Speckle Height", &Settings::m_deshadeMaxSpeckleHeight, 1,
       12},
      {&Self::Run<CDeshadeDlg>, "Speckle Width Compensation", &Settings::m_deshadeWidthCompensation,
       -3, 3},
      {&Self::Run<CDeshadeDlg>, "Speckle Height Compensation",
       &Settings::m_deshadeHeightCompensation, -3, 3},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    const QString label = QString::fromStdString(field.name) + " (pixels):";
    const std::string message =
        os::Format("'%s' must be in the range %d - %d.", field.name.c_str(), field.low, field.high);
    // Each bound gets its own run. For "White Noise Gap" the first run has -1 refused and 0
    // stored; the second opens with 0, has 11 refused and stores 10.
    for (const int32_t bound : {field.low, field.high}) {
      // A copy from before the run. Only the tested member is changed in it later, so the final
      // comparison also catches a dialog that alters any other setting.
      Settings expected = setup;
      const auto script = [&](QDialog& dialog) {
        const auto* edit = test::Control<QLineEdit>(dialog, label);
        EXPECT_EQ(edit->text(), QString::number(expected.*field.value));
        Enter(dialog, label, QString::number(bound == field.low ? bound - 1 : bound + 1));
        test::Click(dialog, "OK");
        EXPECT_THAT(boxes.TakeTexts(), ElementsAre(message));
        // After a refusal the dialog stays open with the focus in the faulty field, so the script
        // can go on and correct it.
        EXPECT_TRUE(edit->hasFocus());
        Enter(dialog, label, QString::number(bound));
        test::Press(dialog, Qt::Key_Return);
      };
      EXPECT_EQ((this->*field.run)(script), ModalEnd::kOk);
      expected.*field.value = bound;
      EXPECT_TRUE(setup.cleanup() == expected);
    }
  }
}

TEST_F(CleanupDialogsTest, ReadsNumbersAsTheyAreWritten) {
  // Digits beyond the field's precision are dropped, not rounded: "2.9" is 2 as a whole number,
  // and "1.25" is 12 tenths. "8.2" is too large for the compensation but fits as an angle of 82
  // tenths, and a lone "-" reads as 0. The long numbers guard against wrapping: 6553.7 is 65537
  // tenths, which would become 1 in 16 bits, as 4294967297 would in 32.
  const struct {
    const char* text;
    std::optional<int32_t> whole;   // As a width compensation, -3 to 3.
    std::optional<int32_t> tenths;  // As a minimum angle.
  } cases[] = {{"2.9", 2, 29},
               {"1.25", 1, 12},
               {".5", 0, 5},
               {"8.2", {}, 82},
               {"-", 0, 0},
               {"-1", -1, {}},
               {"", {}, {}},
               {"1a", {}, {}},
               {"1.2.3", {}, {}},
               {"3-", {}, {}},
               {" 1", {}, {}},
               {"6553.7", {}, {}},
               {"4294967297", {}, {}},
               {"99999999999999999999999", {}, {}}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    const auto enter = [&](const char* label) {
      // `label` is captured by copy because the script runs after `enter` has returned, when its
      // parameter is gone.
      return [&, label](QDialog& dialog) {
        Enter(dialog, label, each.text);
        test::Click(dialog, "OK");
      };
    };
    // Takes the value by reference, so it is read after Run has finished, in whatever order the
    // arguments are evaluated. A refused entry gives nullopt, which keeps a value left by an
    // earlier case from passing as the result.
    const auto stored = [](ModalEnd end, const int32_t& value) {
      return end == ModalEnd::kOk ? std::optional(value) : std::nullopt;
    };
    EXPECT_EQ(stored(Run<CDeshadeDlg>(enter("Speckle Width Compensation (pixels):")),
                     setup.m_deshadeWidthCompensation),
              each.whole);
    EXPECT_EQ(stored(Run<CDeskewDlg>(enter("Minimum Angle (degrees):")), setup.m_deskewMinAngle),
              each.tenths);
  }
}

TEST_F(CleanupDialogsTest, DeskewStoresNothingUntilBothAnglesFit) {
  const auto script = [&](QDialog& dialog) {
    EXPECT_EQ(test::Control<QLineEdit>(dialog, "Maximum Angle (degrees):")->text(), "10.0");
    Enter(dialog, "Minimum Angle (degrees):", "5");
    // 16.1 is above the range. 5.09 is cut to 50 tenths, equal to the minimum of 5, and so not
    // greater as it must be. 16.0 passes both checks.
    for (const char* maximum : {"16.1", "5.09", "16.0"}) {
      // Looks before each new entry, so it proves that the refused attempts stored neither angle,
      // not even the valid minimum.
      EXPECT_TRUE(setup.cleanup() == Settings());
      Enter(dialog, "Maximum Angle (degrees):", maximum);
      test::Click(dialog, "OK");
    }
  };
  EXPECT_EQ(Run<CDeskewDlg>(script), ModalEnd::kOk);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre("'Maximum Angle' must be in the range 0.0 - 16.0.",
                                             "'Minimum Angle' must be less than 'Maximum Angle'."));
  EXPECT_EQ(setup.m_deskewMinAngle, 50);
  EXPECT_EQ(setup.m_deskewMaxAngle, 160);
}

TEST_F(CleanupDialogsTest, CancelAsksOnlyWhileAValueDiffers) {
  const auto script = [&](QDialog& dialog) {
    Enter(dialog, "Width (pixels):", "9");
    // The value differs from the stored 4, so Cancel asks. Neither answer closes the dialog, and
    // the script goes on in it.
    CancelAndAnswer(dialog, os::BoxAnswer::kNo);
    CancelAndAnswer(dialog, os::BoxAnswer::kCancel);
    // "04" reads as 4, the stored width. The numbers are compared, not the texts, so Escape closes
    // without a question.
    Enter(dialog, "Width (pixels):", "04");
    test::Press(dialog, Qt::Key_Escape);
  };
  EXPECT_EQ(Run<CDespeckleDlg>(script), ModalEnd::kCancel);
  EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(CleanupDialogsTest, LineRemovalKeepsEachDirectionsValuesUnderItsOwnRanges) {
  // Only the horizontal direction starts switched on; the vertical one must be enabled in the
  // dialog before its fields accept input.
  setup.m_lineRemovalH = 1;
  const QString repairWidth = "Maximum Repair Width (pixels):";
  const auto script = [&](QDialog& dialog) {
    Enter(dialog, repairWidth, "80");
    // Changing the direction first checks the values on show. 80 is above the horizontal limit of
    // 75, so the old direction stays selected.
    test::Click(dialog, "Vertical");
    EXPECT_THAT(boxes.TakeTexts(),
                ElementsAre("'Maximum Repair Width' must be in the range 0 - 75."));
    EXPECT_TRUE(test::Control<QRadioButton>(dialog, "Horizontal")->isChecked());
    EXPECT_FALSE(test::Control<QRadioButton>(dialog, "Vertical")->isChecked());
    Enter(dialog, repairWidth, "75");
    test::Click(dialog, "Vertical");

    // The fields now show the vertical direction, which is still off.
    EXPECT_FALSE(test::Control(dialog, repairWidth)->isEnabled());
    CancelAndAnswer(dialog, os::BoxAnswer::kNo);  // For the direction that is not shown.
    test::Click(dialog, "Enable");
    Enter(dialog, "Maximum Width (pixels):", "33");
    // The limit belongs to the direction: 11 is refused here, although 75 was accepted for the
    // horizontal one.
    Enter(dialog, repairWidth, "11");
    test::Click(dialog, "OK");
    EXPECT_THAT(boxes.TakeTexts(),
                ElementsAre("'Maximum Repair Width' must be in the range 0 - 10."));
    Enter(dialog, repairWidth, "10");
    test::Click(dialog, "OK");
  };
  EXPECT_EQ(Run<CLineRemovalDlg>(script), ModalEnd::kOk);
  // The repair width is the last of the six values and the maximum width the second. Each
  // direction has kept just its own entries, and the other values are still the defaults.
  EXPECT_THAT(setup.m_lineRemovalHValues, ElementsAre(200, 20, 2, 2, 4, 75));
  EXPECT_THAT(setup.m_lineRemovalVValues, ElementsAre(200, 33, 2, 2, 0, 10));
  // Both switches are 1: the horizontal one was set before the run, the vertical one by "Enable".
  EXPECT_EQ(setup.m_lineRemovalH + setup.m_lineRemovalV, 2);
}

TEST_F(CleanupDialogsTest, ImageFilterStoresTheSelectionAndItsShadow) {
  setup.m_filterBits |= kFiltersOn;
  const auto script = [&](QDialog& dialog) {
    auto* list = test::Find<QListWidget>(dialog, "filters");
    // A click toggles a filter. Character Smoothing is on by default and goes off, while the other
    // two come on.
    for (const char* name : {"Character Smoothing", "Outline", "Fill Line Breaks"}) {
      test::ClickItem(list, name);
    }
    // Answering "No" leaves the dialog open with its changes, which Return then stores.
    CancelAndAnswer(dialog, os::BoxAnswer::kNo);
    test::Press(dialog, Qt::Key_Return);
  };
  EXPECT_EQ(Run<CImageFilterDlg>(script), ModalEnd::kOk);
  EXPECT_EQ(setup.m_filterShadow, kFilterOutline | kFilterFillBreaks);
  // The switch bit is kept beside the selection in m_filterBits, but the shadow holds the
  // selection alone.
  EXPECT_EQ(setup.m_filterBits, setup.m_filterShadow | kFiltersOn);
}

}  // namespace
}  // namespace tarnel
