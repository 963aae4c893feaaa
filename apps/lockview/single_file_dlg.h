// The view Single File: one file, and the users that have it open.
#pragma once

#include <memory>

#include "apps/lockview/view.h"

namespace Ui {
class SingleFileDlg;
}

namespace tarnel::lockview {

class SingleFileDlg : public View {
 public:
  SingleFileDlg();
  ~SingleFileDlg() override;

  void Draw(const LmTables& tables, Subjects subjects) override {
    ShowSingleFile(tables, subjects.file);
  }
  ReportList* userList() const override;

 private:
  void ShowSingleFile(const LmTables& tables, int index);

  std::unique_ptr<Ui::SingleFileDlg> form_;
};

}  // namespace tarnel::lockview
