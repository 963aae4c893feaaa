// The view Single User: one user, and the files that it has open.
#pragma once

#include <memory>

#include "apps/lockview/view.h"

namespace Ui {
class SingleUserDlg;
}

namespace tarnel::lockview {

class SingleUserDlg : public View {
 public:
  SingleUserDlg();
  ~SingleUserDlg() override;

  void Draw(const LmTables& tables, Subjects subjects) override {
    ShowSingleUser(tables, subjects.user);
  }
  ReportList* fileList() const override;

 private:
  void ShowSingleUser(const LmTables& tables, int index);

  std::unique_ptr<Ui::SingleUserDlg> form_;
};

}  // namespace tarnel::lockview
