// The recompiler's window: the script in hand, and the totals.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/dialog.h"

namespace Ui {
class SblConvertDlg;
}

namespace tarnel {

// It cannot be closed before EnableClose.
class CSblConvertDlg : public ui::Dialog {
 public:
  CSblConvertDlg();
  ~CSblConvertDlg() override;

  void ShowCentred();

  // Repaints at once. `final` takes away the heading "Compiling:".
  void UpdateStatus(bool final, std::string_view text, int failed, int compiled);

  void EnableClose();

 protected:
  void OnCancel() override;

 private:
  std::unique_ptr<Ui::SblConvertDlg> form_;
};

}  // namespace tarnel
