#include "apps/lockview/gen_status_dlg.h"

#include "platform/os/text.h"
#include "ui_gen_status_dlg.h"

namespace tarnel::lockview {

GenStatusDlg::GenStatusDlg(bool canKillUser)
    : form_(std::make_unique<Ui::GenStatusDlg>()), canKillUser_(canKillUser) {
  form_->setupUi(this);
  for (const ReportList* list : {form_->users, form_->files}) {
    connect(list, &QTreeWidget::itemSelectionChanged, this, &GenStatusDlg::EnableButtons);
  }
  connect(form_->viewUser, &QPushButton::clicked, this, &GenStatusDlg::ViewUserClicked);
  connect(form_->viewFile, &QPushButton::clicked, this, &GenStatusDlg::ViewFileClicked);
  connect(form_->killUser, &QPushButton::clicked, this,
          [this] { Q_EMIT KillUserClicked(form_->users->SelectedName()); });
  EnableButtons();
}

GenStatusDlg::~GenStatusDlg() = default;

ReportList* GenStatusDlg::userList() const { return form_->users; }
ReportList* GenStatusDlg::fileList() const { return form_->files; }

void GenStatusDlg::Draw(const LmTables& tables, Subjects /*subjects*/) {
  ShowGeneralCounters(tables);
  FillUserList(*form_->users, tables, Detail::kName);
  FillFileList(*form_->files, tables, Detail::kName);
  SetDlgItemTextChanged(form_->userCount,
                        os::Format("Users(%d)   ", form_->users->topLevelItemCount()));
  SetDlgItemTextChanged(form_->fileCount,
                        os::Format("Files(%d)   ", form_->files->topLevelItemCount()));
}

void GenStatusDlg::ShowGeneralCounters(const LmTables& tables) {
  const LmCounters& counters = tables.counters();
  SetDlgItemLong(form_->queueItems, tables.QueueItems());
  SetDlgItemLong(form_->requests, counters.requests);
  SetDlgItemLong(form_->replies, counters.replies);
  SetDlgItemLong(form_->granted, counters.granted);
  SetDlgItemLong(form_->rejected, counters.rejected);
  SetDlgItemLong(form_->timedOut, counters.timedOut);
  SetDlgItemLong(form_->freed, counters.freed);
  SetDlgItemLong(form_->total, tables.TotalLocks());
}

void GenStatusDlg::EnableButtons() {
  const bool hasUser = form_->users->SelectedIndex().has_value();
  form_->viewUser->setEnabled(hasUser);
  form_->killUser->setEnabled(hasUser && canKillUser_);
  form_->viewFile->setEnabled(form_->files->SelectedIndex().has_value());
}

}  // namespace tarnel::lockview
