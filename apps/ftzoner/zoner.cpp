// The application object of the full-text setup program: its start-up, its modes and its end.
#include "apps/ftzoner/zoner.h"

#include <utility>

#include "apps/ftzoner/ftstrings.h"
#include "apps/ftzoner/setupvw.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {

CZonerApp::CZonerApp(std::string commandLine)
    : CZonerAppBase({.strings = FullTextStrings(),
                     .title = kStrTitle,
                     .requiredInfoQuestion = kStrRequiredInfo,
                     .profileSection = "Ftzoner",
                     .userIdDigit = '4'},
                    std::move(commandLine)) {}

bool CZonerApp::InitInstance() {
  const ui::WaitCursor wait;
  // The order matters: LoadSetup needs the database and the document class, and a step that fails
  // keeps the later ones from running.
  if (!Connect() || !ReadDocClassName() || !LoadSetup()) return false;
  ReadMode();  // An unknown letter has been reported, and counts as none.
  if (!RunDeleteMode()) {
    NotifyHost();
    return false;
  }
  OpenMainWindow();
  return true;
}

bool CZonerApp::LoadSetup() {
  setup_ = std::make_unique<COcrFullTextTemplate>(database(), docClassId(), &environment());
  int32_t fullTextHeaderId = 0;
  int32_t indexingHeaderId = 0;
  if (!IsAnswer(setup_->HeaderExists(fullTextHeaderId, indexingHeaderId))) {
    ReportStartUpFailure(kErrLoadSetup, GetDocClassName());
    return false;
  }
  // The status is set before Load, so that a run whose stored setup cannot be loaded still tells
  // the host that one exists. An ID of 0 means that there is no full-text header.
  SetStartStatus(fullTextHeaderId != 0);
  if (setup_->Load() != kOk) {
    ReportStartUpFailure(kErrHeaderMissing);
    return false;
  }
  return true;
}

bool CZonerApp::RunDeleteMode() {
  if (mode == MODE_DELETE_OBSOLETE) {
    status = HOSTCODE_OBSOLETE_DELETED;  // Nothing in a full-text setup depends on an index field.
    return false;
  }
  if (mode != MODE_DELETE) return true;
  if (setup_->DeleteFullTextData(docClassId()) == kOk) {
    status = HOSTCODE_DELETED;
    return false;
  }
  notifier().ReportError(kErrFullTextHeaderDelete);
  status = HOSTCODE_DELETE_FAILED;
  // After a failed deletion the window opens, and HOSTCODE_DELETE_FAILED remains the status unless
  // something later replaces it.
  return true;
}

void CZonerApp::OpenMainWindow() {
  document_.OnNewDocument(
      *this, ui::FormatString(kStrCaption, {ui::LoadString(kStrQueue), GetDocClassName()}));
  document_.view().OnInitialUpdate();
  document_.FitFrame(CMainFrame::Placement::kCentre);
}

bool CZonerApp::ChangesPending() {
  // The comparison looks at the template, not at the controls. Without this copy, whatever was
  // typed since the last one would be missed.
  document_.view().FormToTemplate();
  const ResultCode answer = setup_->ChangesPending();
  // With no stored header there is nothing to compare with, so the form is held against its
  // defaults.
  if (answer == kErrHeaderMissing) return !document_.view().FormIsDefault();
  return answer != kAnswerNo;  // A comparison that failed has ruled nothing out.
}

bool CZonerApp::SettleChanges() {
  if (!setupChanged && !ChangesPending()) return true;
  const os::BoxAnswer answer = notifier().AskMessage(kMsgSaveChanges);
  // No gives up the changes and lets the window close; Cancel keeps it open.
  if (answer != os::BoxAnswer::kYes) return answer == os::BoxAnswer::kNo;
  if (!document_.view().ValidateForm()) return false;
  if (document_.view().SaveSetup()) return true;
  notifier().ReportError(kErrSaveFullText);
  return false;
}

void CZonerApp::OnAppExit() {
  if (!SettleChanges() || !ConfirmExit()) return;
  CloseDatabase();
  NotifyHost();
  MainWindow()->hide();
}

int CZonerApp::ExitInstance() {
  document_.OnCloseDocument();
  CloseDatabase();
  NotifyHost();
  return 0;
}

void CZonerApp::CloseDatabase() {
  LogoutDatabase();
  // This can run twice, from OnAppExit and again from ExitInstance; resetting an empty pointer
  // does nothing. Once it is empty, setup() must not be called.
  setup_.reset();
}

}  // namespace tarnel
