// The view General Status: the counters, and the names of all files and users.
#pragma once

#include <memory>
#include <string>

#include "apps/lockview/view.h"

namespace Ui {
class GenStatusDlg;
}

namespace tarnel::lockview {

class GenStatusDlg : public View {
  Q_OBJECT

 public:
  explicit GenStatusDlg(bool canKillUser);
  ~GenStatusDlg() override;

  void Draw(const LmTables& tables, Subjects subjects) override;
  ReportList* userList() const override;
  ReportList* fileList() const override;

 Q_SIGNALS:
  void ViewUserClicked();
  void ViewFileClicked();
  void KillUserClicked(const std::string& name);

 private:
  void ShowGeneralCounters(const LmTables& tables);
  void EnableButtons();

  std::unique_ptr<Ui::GenStatusDlg> form_;
  bool canKillUser_;
};

}  // namespace tarnel::lockview
