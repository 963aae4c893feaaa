// The Go To Page and Go To Zone dialogs.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/string_table.h"

namespace Ui {
class GoToDlg;
}

namespace tarnel {

// Asks for a number other than 0. Its range is for the caller to check.
class CGoToDlg : public ui::Dialog {
 public:
  ~CGoToDlg() override;

  // 0 unless the dialog ended with OK.
  int16_t number() const { return number_; }

 protected:
  struct Subject {
    const char* caption;
    const char* label;
    int maxLength;
    ui::StringId nothingEntered;
    ui::StringId invalidNumber;
  };

  CGoToDlg(const Subject& subject, QWidget* parent);

  void OnOK() override;

 private:
  const Subject subject_;
  const std::unique_ptr<Ui::GoToDlg> ui_;
  int16_t number_ = 0;
};

class CGoToPageDlg : public CGoToDlg {
 public:
  explicit CGoToPageDlg(QWidget* parent = nullptr);
};

class CGoToZoneDlg : public CGoToDlg {
 public:
  explicit CGoToZoneDlg(QWidget* parent = nullptr);
};

}  // namespace tarnel
