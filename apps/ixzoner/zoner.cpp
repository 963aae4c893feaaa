/*
 * Takes the program from start-up to the completion code for the host. InitInstance chains
 * connecting, loading the class, carrying out the mode and checking the index fields, and the
 * first step that answers false keeps the main window from opening. ExitInstance closes the
 * document, notifies the host and only then logs out, because the notice may still delete an empty
 * setup from the database. The steps share status, which NotifyHost turns into the code, and
 * zoneList_, which keeps a failed load from passing for a class without zones.
 */
#include "apps/ixzoner/zoner.h"

#include <utility>

#include "apps/ixzoner/completion.h"
#include "apps/ixzoner/ixstrings.h"
#include "apps/ixzoner/setupvw.h"
#include "lib/lmr/lmrlock.h"
#include "lib/ocrmodel/admtpl.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {
namespace {

constexpr uint32_t kStartUpLocks =
    kLockDocClass | kLockFieldTemplate | kLockDocClassIndex | kLockIndexDesc | kLockClassValidate |
    kLockOcrHeader | kLockOcrZone | kLockOcrTemplateSelection | kLockOcrIndexingHeader;
// Pins the combined mask, so a change to one of the lock constants that alters it stops the build
// here.
static_assert(kStartUpLocks == 0x0170C038);

}  // namespace

CZonerApp::CZonerApp(std::string commandLine)
    : CZonerAppBase({.strings = IndexSetupStrings(),
                     .title = kStrTitle,
                     .requiredInfoQuestion = kStrRequiredInfo,
                     .profileSection = "Ixzoner",
                     .userIdDigit = '2'},
                    std::move(commandLine)) {}

void CZonerApp::ReportString(ui::StringId id, std::initializer_list<std::string_view> inserts,
                             SourceLine where) const {
  notifier().ReportError(CodeOf(id), ui::FormatString(id, inserts), where);
}

void CZonerApp::ReportZoneFailure(ui::StringId id, int page, int zone, SourceLine where) const {
  notifier().ReportError(CodeOf(id), FormatZoneMessage(id, page, zone), where);
}

bool CZonerApp::InitInstance() {
  const ui::WaitCursor wait;
  if (Connect() && LoadClass() && CarryOutMode() && CheckIndexFields()) OpenMainWindow();
  // Update mode needs a working viewer and not just an open document. Without one the program
  // leaves at once and the start counts as failed.
  if (mode == MODE_UPDATE && (!document_.IsOpen() || !document_.view().IsViewerReady())) {
    OnAppExit();
    return false;
  }
  return document_.IsOpen();
}

bool CZonerApp::LoadClass() {
  if (!ReadDocClassName()) return false;
  // A start that ends before this line leaves zones_ null, which NotifyHost has to allow for.
  zones_ = std::make_unique<COcrIndex>(database(), docClassId(), &environment());
  if (zones_->LoadSetup() != kOk) {
    ReportStartUpFailure(kErrLoadSetup, GetDocClassName());
    return false;
  }
  SetStartStatus(zones_->GetStartStatus() == COcrIndex::StartStatus::kSetupExists);
  zoneList_ = zones_->LoadZoneList() == kOk ? ListState::kLoaded : ListState::kFailed;
  if (zoneList_ == ListState::kFailed) ReportString(kStrCannotLoadZoneList);
  return zoneList_ == ListState::kLoaded;
}

// Answers whether the form is to be shown.
bool CZonerApp::CarryOutMode() {
  if (!ReadMode()) return false;
  // Delete mode never shows the form. Success is recorded here, while DeleteAllData records its
  // own failure in status.
  if (mode == MODE_DELETE) {
    if (DeleteAllData()) status = HOSTCODE_DELETED;
    return false;
  }
  if (mode == MODE_DELETE_OBSOLETE) {
    if (zones_->DeleteObsoleteData() == kOk) {
      status = HOSTCODE_OBSOLETE_DELETED;
      return false;
    }
    // The user may finish by hand.
    ReportString(kStrCannotDeleteObsolete);
    status = HOSTCODE_OBSOLETE_DELETE_FAILED;
  }
  return true;
}

bool CZonerApp::DeleteAllData() {
  const ResultCode result = zones_->DeleteAllData();
  if (result == kOk) return true;
  // The model has told of zones that another workstation has stored meanwhile. On the way out
  // they keep the setup, which the list now shows.
  if (result == kErrZonesChanged && mode != MODE_DELETE) return false;
  // Changed zones have been reported already, so only other failures get a box here.
  if (result != kErrZonesChanged) ReportString(kStrCannotDeleteAll, {GetDocClassName()});
  status = HOSTCODE_DELETE_FAILED;
  return false;
}

// A class without index fields is no error but cannot be zoned: the user gets a notice, the host
// gets HOSTCODE_NOT_ADDED, and no window opens.
bool CZonerApp::CheckIndexFields() {
  int16_t fields = 0;
  int16_t numericFields = 0;
  CAdminTemplate admin(&environment(), kStartUpLocks);
  const ResultCode result = admin.CountIndexFields(database(), docClassId(), fields, numericFields);
  // At once: a box that waits for the user must not keep other programs waiting too.
  database()->ReleaseReadLocks();
  if (result != kOk) {
    ReportString(kStrCannotInitialize, {GetDocClassName()});
    return false;
  }
  if (fields == 0) {
    status = HOSTCODE_NOT_ADDED;
    ShowNotice(ui::LoadString(kStrNoIndexFields));
  }
  return fields != 0;
}

void CZonerApp::OpenMainWindow() {
  document_.OnNewDocument(*this, ui::LoadString(kStrTitle));
  document_.FitFrame(CMainFrame::Placement::kTopLeft);
  document_.view().OnInitialUpdate();
}

void CZonerApp::OnAppExit() {
  // Each step can stop the close. Saving comes first because a successful save clears
  // requiredInfoMissing before ConfirmExit runs.
  if (!OfferToSave() || !ConfirmExit() || !document_.IsOpen()) return;
  document_.view().SaveViewerZones();
  // The exchange clears the flag while testing it, so a moved registration zone holds the window
  // for one attempt only.
  if (!std::exchange(stopFlag, false)) MainWindow()->hide();
}

// Answers whether the close goes on.
bool CZonerApp::OfferToSave() {
  // zones_ may be used here because an open document implies it. An empty setup is not offered for
  // saving; NotifyHost deals with it later.
  if (!document_.IsOpen() || !(setupChanged || cleanupChanged) || zones_->TotalZones() == 0) {
    return true;
  }
  const os::BoxAnswer answer = notifier().AskMessage(kMsgSaveChanges);
  // No closes without saving, Cancel keeps the window, and only Yes goes on to save. A save that
  // leaves anything undone also keeps the window.
  if (answer != os::BoxAnswer::kYes) return answer == os::BoxAnswer::kNo;
  if (document_.view().SaveSetup() != kNothingLeftToSave) return false;
  requiredInfoMissing = false;
  return true;
}

int CZonerApp::ExitInstance() {
  document_.OnCloseDocument();
  NotifyHost();
  CloseDatabase();
  return 0;
}

void CZonerApp::NotifyHost() {
  if (hostNotified()) return;
  // A list that could not be loaded says nothing about the zones that the class has.
  const bool noZones = !zones_ || zones_->TotalZones() == 0;
  // This must come before PostCompletion, since it can change status.
  if (noZones && database() != nullptr && zoneList_ != ListState::kFailed) CloseEmptySetup();
  PostCompletion(CompletionCode({.status = status,
                                 .nothingStoredAtStart = nothingStoredAtStart,
                                 .ocrZonesAtStart = zones_ ? zones_->OcrZonesAtStart() : 0,
                                 .ocrZones = zones_ ? zones_->CountOcrZones() : 0}));
}

// A class without zones loses its queue.
void CZonerApp::CloseEmptySetup() {
  // If the deletion is refused or fails, the setup still exists, so the host must not hear that
  // the queue is gone. When the list was never loaded, nothing is deleted and only the status is
  // set.
  if (zoneList_ == ListState::kLoaded && !DeleteAllData()) return;
  status = nothingStoredAtStart ? HOSTCODE_NOT_ADDED : HOSTCODE_QUEUE_REMOVED;
  if (status == HOSTCODE_QUEUE_REMOVED) {
    notifier().ReportInfo(CodeOf(kStrQueueRemoved),
                          FormatTextMessage(kStrQueueRemoved, GetDocClassName()));
  }
}

void CZonerApp::CloseDatabase() {
  LogoutDatabase();
  zones_.reset();
}

}  // namespace tarnel
