/*
 * Fills a dialog whose radio buttons and check box edit five fields of the caller's options. The
 * constructor pairs each radio button with its option code, then binds each control or group to
 * its field and default. The Defaults button goes through OnDefaults.
 */
#include "apps/ixzoner/ixadvanced.h"

#include "lib/ocrmodel/ocrgtpl.h"
#include "ui_ixadvanced.h"

namespace tarnel {

COcrIndexAdvancedDlg::COcrIndexAdvancedDlg(OcrOptions& options, const VlxEnvironment* environment,
                                           QWidget* parent)
    : CSettingsDlg(VlxError(environment), parent) {
  // The form may be local. It only holds pointers, and the widgets that setupUi creates belong to
  // the dialog and live as long as it does.
  Ui::OcrIndexAdvancedDlg form;
  form.setupUi(this);
  markLevel_ = {{form.markHighRadio, kMarkLevelHigh},
                {form.markMediumRadio, kMarkLevelMedium},
                {form.markLowRadio, kMarkLevelLow}};
  characterSet_ = {{form.asciiRadio, kCharacterSetAscii}, {form.ansiRadio, kCharacterSetAnsi}};
  rotation_ = {{form.rotateNoneRadio, kRotationNone},
               {form.rotate90Radio, kRotation90},
               {form.rotate180Radio, kRotation180},
               {form.rotate270Radio, kRotation270}};
  background_ = {{form.normalRadio, kBackgroundNormal},
                 {form.darkPaperRadio, kBackgroundDarkPaper},
                 {form.lightTextRadio, kBackgroundLightText}};
  // Binding comes after the groups above are filled, because the filled group is what is bound.
  BindRadios(markLevel_, options.m_markLevel, COcrTemplate::GetIxDefaultMarkLevel());
  BindRadios(characterSet_, options.m_characterSet, COcrTemplate::GetIxDefaultCharacterSet());
  BindRadios(rotation_, options.m_rotation, COcrTemplate::GetIxDefaultRotation());
  BindRadios(background_, options.m_background, COcrTemplate::GetIxDefaultBackground());
  BindOption(form.fixedPitchCheck, options.m_fixedPitch, COcrTemplate::GetIxDefaultFixedPitch());
  connect(form.defaultsButton, &QPushButton::clicked, this, &COcrIndexAdvancedDlg::OnDefaults);
}

}  // namespace tarnel
