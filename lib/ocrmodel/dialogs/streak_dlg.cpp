#include "lib/ocrmodel/dialogs/streak_dlg.h"

#include "ui_streak_dlg.h"

namespace tarnel {

CStreakDlg::CStreakDlg(CleanupSettings& settings, const VlxError& error, QWidget* parent)
    : CSettingsDlg(error, parent) {
  Ui::CStreakDlg form;
  form.setupUi(this);
  BindInteger(form.streakWidth, settings.m_streakWidth, {"Streak Width", 0, 10});
}

}  // namespace tarnel
