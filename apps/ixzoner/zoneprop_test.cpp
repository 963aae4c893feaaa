// The Zone dialog and its Advanced dialog.

#include "apps/ixzoner/app_fixture.h"

namespace tarnel {
namespace {

using os::BoxAnswer;
using test::Click;
using test::ModalEnd;
using test::RunModal;
using test::Texts;

// Page 1 starts with two stored zones, so the next one drawn is zone 3, and Vendor and Remark are
// already taken.
class ZoneDialogTest : public test::AppTest {
 protected:
  ZoneDialogTest() {
    Given({{1, ZONE_REGISTRATION, "Vendor"}, {1, ZONE_MANUAL, "Remark"}});
    EXPECT_TRUE(Start());
  }
};

TEST_F(ZoneDialogTest, RefusesAZoneThatCannotWork) {
  const char* const cases[][3] = {
      {"MANUAL", "[ None ]", "An index field must be selected."},
      {"MANUAL", "[ Use for registration only ]", "An index field must be selected."},
      {"MANUAL", "Vendor", "This index field is already assigned"},
      {"OCR", "Remark", "This index field is already assigned"},
      {"OCR", "[ None ]", "Either an index field must be selected OR"},
      {"OCR", "[ Use for registration only ]", "A registration point must be selected."},
      {"OCR", "Due", "'SQL_DATE' and 'SQL_TIME'"},
  };
  const ModalEnd end = Draw(3, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Define Zone '3'");
    // All cases run in one open dialog, so each refusal must also leave it usable for the next.
    for (const auto& [type, field, refusal] : cases) {
      Use(type, field)(dialog);
      ExpectBoxes({refusal});
    }
    // The last case has left an OCR zone on the date field Due. Asking for a point excuses a
    // missing point but not that type, so this is refused as well.
    Click(dialog, "Select Point...");
    // The same field is accepted as manual, because the type check applies to OCR zones only.
    Use("MANUAL", "Due")(dialog);
  });
  EXPECT_EQ(end, ModalEnd::kOk);
  EXPECT_EQ(Stored().back(), "1.3 MANUAL Due");
  EXPECT_EQ(display().Get(Display::kMode), Display::kModeDefine) << "Select Point was refused";
}

TEST_F(ZoneDialogTest, ANumericFieldProposesItsOptionsWhicheverZoneWasSelected) {
  // Another zone is selected first, so that zone 3 must get its options from the field's type and
  // not from zone 2.
  ClickAt(Inside(2));
  Draw(3, Use("OCR", "Number"));
  EXPECT_EQ(StoredZone(1, 3).m_textContent, kTextContentNumeric);
  EXPECT_EQ(StoredZone(1, 3).m_spellMode, kSpellModeNone);
}

TEST_F(ZoneDialogTest, ChangingTheTypeClearsThePoint) {
  Edit(1, [](QDialog& dialog) {
    ChooseUse(dialog, "MANUAL", "Vendor");
    EXPECT_FALSE(test::Control(dialog, "Select Point...")->isEnabled());
    // Back to OCR within the same dialog: the point stays cleared, so the zone is stored as OCR
    // and no longer as a registration zone.
    Use("OCR", "Vendor")(dialog);
  });
  EXPECT_EQ(Stored(), (Texts{"1.1 OCR Vendor", "1.2 MANUAL Remark"}));
}

TEST_F(ZoneDialogTest, CancelAsksOnlyAfterAChangeAndStoresNothing) {
  EXPECT_EQ(Edit(1, Push("Cancel")), ModalEnd::kCancel);
  EXPECT_EQ(Edit(2, Push("Cancel")), ModalEnd::kCancel);
  Edit(1, [&](QDialog& dialog) {
    Click(dialog, "Correct");
    // The check at the top of each round shows that No and Cancel kept the dialog open; only Yes,
    // which comes last, gives the change up.
    for (const os::BoxAnswer answer : {BoxAnswer::kNo, BoxAnswer::kCancel, BoxAnswer::kYes}) {
      EXPECT_TRUE(dialog.isVisible());
      boxes.Answer(answer);
      Click(dialog, "Cancel");
    }
  });
  EXPECT_EQ(StoredZone(1, 1).m_spellMode, kSpellModeCheck);
}

TEST_F(ZoneDialogTest, EndsAtOnceWhenTheFieldsCannotBeListed) {
  test::EngineFaults faults;
  // Drawing opens the dialog, whose field list now fails. It cancels itself, and only the
  // rectangles of the two stored zones remain.
  faults.Fail(RdmCall::kReadRecord, kRdmIoError);
  Drag({50, 400}, {200, 450});
  EXPECT_EQ(boxes.TakeTexts().back(),
            "Unable to retrieve the index fields for 'Invoices' document class.");
  EXPECT_EQ(Rects(), 2);
}

TEST_F(ZoneDialogTest, AdvancedOptionsAreStoredWithTheZone) {
  // Clicks through the Advanced dialog, confirms the Zone dialog and returns the options as
  // stored.
  const auto advanced = [&](const std::vector<QString>& clicks) {
    Edit(1, [&](QDialog& zoneDialog) {
      RunModal([&] { Click(zoneDialog, "Advanced..."); },
               [&](QDialog& dialog) {
                 for (const QString& text : clicks) Click(dialog, text);
               });
      Click(zoneDialog, "OK");
    });
    return OcrOptions(StoredZone(1, 1));
  };
  const OcrOptions chosen{.m_characterSet = kCharacterSetAnsi,
                          .m_background = kBackgroundLightText,
                          .m_fixedPitch = kOptionOn,
                          .m_markLevel = kMarkLevelLow,
                          .m_rotation = kRotation270};
  EXPECT_EQ(advanced({"Low", "ANSI", "270", "Light Text", "Fixed Pitch", "OK"}), chosen);
  // Meant for the question that Cancel raises after Defaults. The options chosen before must
  // survive it.
  boxes.Answer(BoxAnswer::kYes);
  EXPECT_EQ(advanced({"Defaults", "Cancel"}), chosen);
  EXPECT_EQ(advanced({"Defaults", "OK"}), kIndexDefaults);
}

}  // namespace
}  // namespace tarnel
