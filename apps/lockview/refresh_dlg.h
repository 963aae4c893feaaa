// The dialog "Refresh Time".
#pragma once

#include <memory>

#include "platform/ui/dialog.h"

namespace Ui {
class RefreshDlg;
}

namespace tarnel::lockview {

struct RefreshSettings {
  enum Mode { kStopped, kOnButton, kTimed };

  Mode mode = kTimed;
  int seconds = 2;
};

// OK takes the mode even when it refuses the interval and stays open.
class RefreshDlg : public ui::Dialog {
 public:
  RefreshDlg(RefreshSettings& settings, QWidget* parent);
  ~RefreshDlg() override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RefreshSettings& settings_;
  std::unique_ptr<Ui::RefreshDlg> form_;
};

}  // namespace tarnel::lockview
