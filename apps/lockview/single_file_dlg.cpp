/*
 * Shows one file with the users that have it open. The name and the bitmaps come from the last
 * single-file report in LmTables, so the index passed in must be that of the same file.
 */
#include "apps/lockview/single_file_dlg.h"

#include "platform/os/text.h"
#include "ui_single_file_dlg.h"

namespace tarnel::lockview {

SingleFileDlg::SingleFileDlg() : form_(std::make_unique<Ui::SingleFileDlg>()) {
  form_->setupUi(this);
}

SingleFileDlg::~SingleFileDlg() = default;

ReportList* SingleFileDlg::userList() const { return form_->usersOfFile; }

void SingleFileDlg::ShowSingleFile(const LmTables& tables, int index) {
  SetDlgItemTextChanged(form_->fileName, tables.singleFileName());

  const int users = tables.dimensions().activeUsers;
  // Lock and Open count bits of active users, while Pend counts the entries in the file's queue.
  userList()->SetHeadings({os::Format("Lock(%d)", CountBits(tables.usersLocking(), users)),
                           os::Format("Pend(%d)", tables.QueueLength(index)),
                           os::Format("Open(%d)", CountBits(tables.usersOpen(), users))});
  std::vector<ReportList::Line> lines;
  for (int user = 0; user < users; ++user) {
    // Skipped users make rows and indexes differ: with bits 0 and 3 set, rows 0 and 1 carry the
    // indexes 0 and 3.
    if (!TestBit(tables.usersOpen(), user)) continue;
    const bool holds = TestBit(tables.usersLocking(), user);
    lines.push_back(
        {user,
         {std::string(1, holds ? tables.File(index).lockType : ' '),
          std::string(1, tables.PendingType(index, user)), tables.User(user).name.str()}});
  }
  userList()->SetLines(lines);
}

}  // namespace tarnel::lockview
