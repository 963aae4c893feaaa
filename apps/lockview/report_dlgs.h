// The views User Report and File Report, each of which is one list.
#pragma once

#include "apps/lockview/view.h"

namespace tarnel::lockview {

class UserReportDlg : public View {
 public:
  UserReportDlg();

  void Draw(const LmTables& tables, Subjects subjects) override;
  ReportList* userList() const override { return list_; }

 private:
  ReportList* list_;
};

class FileReportDlg : public View {
 public:
  FileReportDlg();

  void Draw(const LmTables& tables, Subjects subjects) override;
  ReportList* fileList() const override { return list_; }

 private:
  ReportList* list_;
};

}  // namespace tarnel::lockview
