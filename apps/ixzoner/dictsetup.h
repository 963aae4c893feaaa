// The Dictionary Setup dialog.
#pragma once

#include <memory>
#include <string>

#include "apps/ixzoner/zoner.h"
#include "platform/ui/dialog.h"

namespace Ui {
class DictionarySetupDlg;
}

namespace tarnel {

// Puts the name of an existing file, or no name, into the template at OK.
class CDictionarySetupDlg : public ui::Dialog {
 public:
  CDictionarySetupDlg(CZonerApp& app, QWidget* parent);
  ~CDictionarySetupDlg() override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnBrowse();
  std::string Name() const;

  CZonerApp& app_;
  const std::unique_ptr<Ui::DictionarySetupDlg> ui_;
};

}  // namespace tarnel
