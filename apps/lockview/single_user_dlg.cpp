/*
 * Shows one user's details above the files that user has open. The bitmaps come from the last
 * single-user report, so the index must name the user it was about; the file entries and queues
 * come from the shared tables.
 */
#include "apps/lockview/single_user_dlg.h"

#include "platform/os/text.h"
#include "ui_single_user_dlg.h"

namespace tarnel::lockview {

SingleUserDlg::SingleUserDlg() : form_(std::make_unique<Ui::SingleUserDlg>()) {
  form_->setupUi(this);
}

SingleUserDlg::~SingleUserDlg() = default;

ReportList* SingleUserDlg::fileList() const { return form_->filesOfUser; }

void SingleUserDlg::ShowSingleUser(const LmTables& tables, int index) {
  // User returns a copy, and a blank entry for an index that is empty or out of range, so the
  // fields below can be filled regardless.
  const LmUserEntry user = tables.User(index);
  SetDlgItemTextChanged(form_->userName, user.name);
  SetDlgItemLong(form_->processId, user.processId);
  SetDlgItemTextChanged(form_->status, StatusWord(user));
  SetDlgItemTextChanged(form_->recovering, RecoveringWord(user));
  SetDlgItemTextChanged(form_->taskFile, user.taskFile);
  SetDlgItemTextChanged(form_->logFile, user.logFile);
  // With 3 timeouts left of 10 this reads "3/10".
  SetDlgItemTextChanged(form_->timeout, os::Format("%d/%d", user.timeoutsLeft, user.timeout));
  SetDlgItemTextChanged(form_->address1, user.address[0]);
  SetDlgItemTextChanged(form_->address2, user.address[1]);
  SetDlgItemTextChanged(form_->address3, user.address[2]);

  const int files = tables.dimensions().openFiles;
  fileList()->SetHeadings({os::Format("L(%d)", CountBits(tables.filesLocked(), files)),
                           os::Format("P(%d)", CountBits(tables.filesPending(), files)),
                           os::Format("Open(%d)", CountBits(tables.filesOpen(), files))});
  std::vector<ReportList::Line> lines;
  for (int file = 0; file < files; ++file) {
    if (!TestBit(tables.filesOpen(), file)) continue;
    const LmFileEntry entry = tables.File(file);
    // The bit ties the lock to this user; IsLocked also drops a nameless or free entry, whose type
    // would otherwise appear as a lock.
    const bool holds = TestBit(tables.filesLocked(), file) && entry.IsLocked();
    // PendingType takes the file first and then the user. Both are plain ints, so the compiler
    // would not notice a swap.
    lines.push_back({file,
                     {std::string(1, holds ? entry.lockType : ' '),
                      std::string(1, tables.PendingType(file, index)), entry.name.str()}});
  }
  fileList()->SetLines(lines);
}

}  // namespace tarnel::lockview
