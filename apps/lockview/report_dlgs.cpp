/*
 * Builds two views that each consist of a single list, and fills them from the tables at the
 * report level of detail. The headings are fixed at construction; Draw replaces only the lines.
 */
#include "apps/lockview/report_dlgs.h"

#include <QVBoxLayout>

namespace tarnel::lockview {
namespace {

ReportList* FillWithList(View* view, const char* name, const std::vector<std::string>& headings) {
  // The view becomes the parent and deletes the list, so the list_ members are plain pointers that
  // own nothing.
  auto* list = new ReportList(view);
  list->setObjectName(name);
  list->SetHeadings(headings);
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins({});
  layout->addWidget(list);
  return list;
}

}  // namespace

UserReportDlg::UserReportDlg()
    : list_(FillWithList(this, "userReport",
                         {"User Name", "Q", "TO", "Status", "Rec", "Log file"})) {}

void UserReportDlg::Draw(const LmTables& tables, Subjects /*subjects*/) {
  FillUserList(*list_, tables, Detail::kReport);
}

FileReportDlg::FileReportDlg()
    : list_(FillWithList(this, "fileReport",
                         {"File Name", "Lock", "#", "Holding lock", "Waiting"})) {}

void FileReportDlg::Draw(const LmTables& tables, Subjects /*subjects*/) {
  FillFileList(*list_, tables, Detail::kReport);
}

}  // namespace tarnel::lockview
