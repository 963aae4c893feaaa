/*
 * Builds the dialog by tying each control to one member of an OcrOptions that the caller owns. The
 * constructor does nearly all the work: it pairs a member pointer with a check box or a radio
 * group and passes the base class both the current value and its counterpart in kFullTextDefaults.
 * What remains afterwards are two kinds of click handler, one that adjusts the attribute boxes
 * when a text fill is picked and one that calls ShowDefaults.
 */
#include "apps/ftzoner/ftadvanced.h"

#include "ui_ftadvanced.h"

namespace tarnel {
namespace {

// Streamed text carries no attributes. Fixed Pitch describes the scan, so it stays.
void OnTextFillChanged(const Ui::COcrFullTextAdvancedDlg& form) {
  // Works both ways: Stream clears the five boxes, and either other fill checks them all, even one
  // that the user had cleared before.
  for (QCheckBox* attribute :
       {form.bold, form.italic, form.underline, form.points, form.xyLocations}) {
    attribute->setChecked(!form.stream->isChecked());
  }
}

}  // namespace

COcrFullTextAdvancedDlg::COcrFullTextAdvancedDlg(OcrOptions& options,
                                                 const VlxEnvironment* environment, QWidget* parent)
    : CSettingsDlg(VlxError(environment), parent) {
  // Holds only pointers; the widgets are children of the dialog, so they outlive this local.
  Ui::COcrFullTextAdvancedDlg form;
  form.setupUi(this);

  using Option = int32_t OcrOptions::*;
  // The one member pointer picks both the value and its default, so the two cannot come from
  // different options.
  const auto box = [&](Option option, QCheckBox* control) {
    BindOption(control, options.*option, kFullTextDefaults.*option);
  };
  const auto radios = [&](Option option, const RadioCodes& group) {
    BindRadios(group, options.*option, kFullTextDefaults.*option);
  };
  box(&OcrOptions::m_bold, form.bold);
  box(&OcrOptions::m_italic, form.italic);
  box(&OcrOptions::m_underline, form.underline);
  box(&OcrOptions::m_fixedPitch, form.fixedPitch);
  box(&OcrOptions::m_points, form.points);
  box(&OcrOptions::m_xyLocations, form.xyLocations);
  radios(&OcrOptions::m_markLevel, {{form.markHigh, kMarkLevelHigh},
                                    {form.markMedium, kMarkLevelMedium},
                                    {form.markLow, kMarkLevelLow}});
  radios(&OcrOptions::m_textFill, {{form.bestNoFill, kTextFillBestNoFill},
                                   {form.bestFill, kTextFillBestFill},
                                   {form.stream, kTextFillStream}});
  radios(&OcrOptions::m_textContent, {{form.unrestricted, kTextContentUnrestricted},
                                      {form.numeric, kTextContentNumeric},
                                      {form.alpha, kTextContentAlpha}});
  radios(&OcrOptions::m_background, {{form.normal, kBackgroundNormal},
                                     {form.darkPaper, kBackgroundDarkPaper},
                                     {form.lightText, kBackgroundLightText}});
  radios(&OcrOptions::m_rotation, {{form.rotationNone, kRotationNone},
                                   {form.rotation90, kRotation90},
                                   {form.rotation180, kRotation180},
                                   {form.rotation270, kRotation270},
                                   {form.rotationAutomatic, kRotationAutomatic}});
  radios(&OcrOptions::m_characterSet,
         {{form.ascii, kCharacterSetAscii}, {form.ansi, kCharacterSetAnsi}});

  // A clicked signal comes from the user and not from setChecked, so showing stored values does
  // not overwrite the attribute boxes. The handler copies the form because the local is gone by
  // then.
  for (QRadioButton* fill : {form.bestNoFill, form.bestFill, form.stream}) {
    connect(fill, &QRadioButton::clicked, this, [form] { OnTextFillChanged(form); });
  }
  connect(form.defaults, &QPushButton::clicked, this, [this] { ShowDefaults(); });
}

}  // namespace tarnel
