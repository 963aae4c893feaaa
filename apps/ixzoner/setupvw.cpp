/*
 * Runs the form on which the zones of a document class are set up over a sample image. The
 * handlers bound in ConnectControls work on state shared through app_, zones_ and setup_ and
 * direct the image viewer by messages, while ShowStatus brings the numbers and the enabled
 * controls in line with that state. The viewer is created in OnInitialUpdate, which therefore has
 * to run before a sample can be opened. Before another page or sample replaces the one on view,
 * SaveViewerZones is called, and stopFlag then tells whether to go on.
 */
#include "apps/ixzoner/setupvw.h"

#include <algorithm>

#include "apps/ixzoner/dictsetup.h"
#include "apps/ixzoner/dispview.h"
#include "apps/ixzoner/gotodlg.h"
#include "apps/ixzoner/ixstrings.h"
#include "lib/lmr/lmrixv.h"
#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/dialogs/image_processing_dlg.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/widgets.h"
#include "ui_setupvw.h"

namespace tarnel {
namespace {

constexpr std::string_view kSampleFilter =
    "TIFF files (*.tif) | *.tif | Tarnel files (*.) | *. |  All files (*.*) | *.* ||";

// The OCR header holds the sample file, and so does the class's validation record while the class
// has MANUAL zones.
constexpr size_t kMaxSampleFile = std::min(decltype(OcrHeaderRecord::sampleFile)::kCapacity,
                                           decltype(ClassValidateRecord::text)::kCapacity);

QString FileNameOnly(std::string_view path) { return ui::ToQt(os::FileName(path)); }

// The name is shortened in the middle to fit the label's width and font at the time of the call,
// so its start and its extension stay readable. The tooltip has the full path.
void ShowFileName(QLabel* label, std::string_view path) {
  const int room = label->contentsRect().width() - label->indent();
  label->setText(label->fontMetrics().elidedText(FileNameOnly(path), Qt::ElideMiddle, room));
  label->setToolTip(ui::ToQt(path).toHtmlEscaped());
}

}  // namespace

CZonerView::CZonerView(CZonerApp& app, QWidget* frame)
    : QWidget(frame),
      app_(app),
      zones_(app.zones()),
      setup_(app.setup()),
      ui_(std::make_unique<Ui::ZonerView>()) {
  ui_->setupUi(this);
  if (!app_.GetDocClassName().empty()) {
    ui_->className->setText(ui::ToQt("'" + app_.GetDocClassName() + "'"));
  }
  ConnectControls();
}

// The destructor body runs before the members are destroyed, so the viewer goes while ui_ and the
// rest of the view still exist, whatever the order of the members.
CZonerView::~CZonerView() { DestroyViewer(); }

void CZonerView::ConnectControls() {
  // The inner lambda copies the handler, because the connection outlives this call.
  const auto onClick = [this](QAbstractButton* button, void (CZonerView::*handler)()) {
    ui::ConnectCommand(button, [this, handler] { (this->*handler)(); });
  };
  onClick(ui_->browseSampleButton, &CZonerView::OnBrowseSample);
  onClick(ui_->browseDictionaryButton, &CZonerView::OnBrowseDictionary);
  onClick(ui_->goToPageButton, &CZonerView::OnGoToPage);
  onClick(ui_->goToZoneButton, &CZonerView::OnGoToZone);
  onClick(ui_->deleteZoneButton, &CZonerView::OnDeleteZone);
  onClick(ui_->defineZoneRadio, &CZonerView::OnDefineZone);
  onClick(ui_->zoomImageRadio, &CZonerView::OnZoomImage);
  onClick(ui_->wholePageButton, &CZonerView::OnViewWholePage);
  onClick(ui_->languageButton, &CZonerView::OnLanguage);
  onClick(ui_->imageCleanupButton, &CZonerView::OnImageCleanup);
  onClick(ui_->saveButton, &CZonerView::OnSave);
  onClick(ui_->closeButton, &CZonerView::OnClose);

  using display::SpinButton;
  connect(ui_->pageSpin, &SpinButton::SpinUp, this, &CZonerView::OnPageSpinUp);
  connect(ui_->pageSpin, &SpinButton::SpinDown, this, &CZonerView::OnPageSpinDown);
  connect(ui_->zoneSpin, &SpinButton::SpinUp, this, &CZonerView::OnZoneSpinUp);
  connect(ui_->zoneSpin, &SpinButton::SpinDown, this, &CZonerView::OnZoneSpinDown);
}

// The order matters: a sample cannot be opened without a viewer, and the proposed dictionary and
// the defaults go by the setup once it is loaded. A class without zones has no first entry and
// skips the loading.
void CZonerView::OnInitialUpdate() {
  CreateViewer();
  if (const ZoneCursor::Place first = zones_.FirstEntry()) LoadExistingSetup(*first);
  ShowDictionary(app_.ProposedDictionary(setup_));
  app_.profile().ApplyDefaults(setup_);
  ShowStatus();
  ui::FocusControl(ui_->browseSampleButton);
}

void CZonerView::CreateViewer() {
  viewer_ = std::make_unique<CImageViewerDlg>(app_, this);
  // Connected before Create, so that a status change reported during creation is not lost.
  connect(viewer_.get(), &CImageViewerDlg::StatusChanged, this, &CZonerView::ShowStatus);
  viewer_->Create();
  if (IsViewerReady()) viewer_->show();
}

void CZonerView::DestroyViewer() { viewer_.reset(); }

bool CZonerView::IsViewerReady() const { return viewer_ && viewer_->IsReady(); }

void CZonerView::LoadExistingSetup(const ZonePlace& first) {
  app_.requiredInfoMissing = false;
  // FirstEntry has put the cursor on the first zone, which LoadCurrentZone then loads; the page
  // has to match it.
  app_.currentPage = first.page;
  if (zones_.LoadCurrentZone() != kOk) {
    app_.ReportString(kStrCannotInitialize, {app_.GetDocClassName()});
  } else if (!os::Exists(setup_.m_sampleFile)) {
    app_.ReportString(kStrSampleNotFound, {setup_.m_sampleFile});
  } else {
    OpenSampleInViewer(setup_.m_sampleFile);
  }
}

// Without a sample the answer is 0, which cannot be told from a 0 that the viewer gives.
int32_t CZonerView::SendToViewer(ViewerMessage message, int wParam) {
  return HasSample() ? viewer_->SendMessage(message, wParam) : 0;
}

// Answers whether the viewer shows that file.
bool CZonerView::OpenSampleInViewer(const std::string& path) {
  if (!IsViewerReady()) return false;
  // The message carries no path, so the file has to be set in app_ before it is sent. It goes
  // straight to the viewer, since the 0 that SendToViewer gives without a sample would pass for
  // success here.
  app_.SetSampleFile(path);
  return viewer_->SendMessage(WM_VIEWER_OPENDOCUMENT) == 0;
}

void CZonerView::ShowStatus() {
  ShowSampleFile();
  ui_->totalPages->setNum(app_.pageCount);
  ui_->currentPage->setNum(app_.currentPage);
  ui_->totalZones->setNum(zones_.TotalZones());
  // Zone number 0 means that no zone is selected and is shown as "*".
  ui_->currentZone->setText(setup_.m_zone != 0 ? QString::number(setup_.m_zone) : "*");

  const bool defining = app_.mouseMode == MouseMode::kDefineZone;
  (defining ? ui_->defineZoneRadio : ui_->zoomImageRadio)->setChecked(true);
  EnableZoneControls(HasSample() && defining);
  ui::EnableControls({ui_->dictionaryGroup, ui_->languageButton, ui_->imageCleanupButton},
                     zones_.CountOcrZones() != 0);
}

void CZonerView::ShowSampleFile() {
  ShowFileName(ui_->sampleName, app_.GetSampleFile());
  ui::EnableControls({ui_->pageSpin, ui_->goToPageButton, ui_->mouseGroup}, HasSample());
}

void CZonerView::EnableZoneControls(bool enable) {
  ui::EnableControls({ui_->currentZoneLabel, ui_->currentZone, ui_->zoneSpin, ui_->goToZoneButton,
                      ui_->deleteZoneButton},
                     enable);
}

// The path is for display alone; app_ gets the dictionary of the setup. A proposed dictionary is
// thus shown without becoming the setup's.
void CZonerView::ShowDictionary(const std::string& path) {
  app_.SetDictionaryPath(setup_.m_dictionary);
  ShowFileName(ui_->dictionaryName, path);
}

void CZonerView::OnBrowseSample() {
  const auto path = ui::BrowseForFile(this, app_.GetSampleFile(), kSampleFilter);
  if (!path || !FitsStoredText(*path, kMaxSampleFile)) return;
  // The zones on view belong to the old sample, so they are saved before it is replaced. If that
  // sets stopFlag, the old sample stays.
  SaveViewerZones();
  if (app_.stopFlag) return;
  // The setup takes the new file only once the viewer has opened it. After a failure the numbers
  // are cleared only if no sample is left.
  if (OpenSampleInViewer(*path)) {
    setup_.SetSampleFile(*path);
    app_.setupChanged = true;
  } else if (!HasSample()) {
    ClearSampleDisplay();
  }
}

void CZonerView::ClearSampleDisplay() {
  for (QLabel* number : {ui_->totalPages, ui_->currentPage, ui_->totalZones, ui_->currentZone}) {
    number->setNum(0);
  }
  setup_.m_sampleFile.clear();
}

void CZonerView::OnBrowseDictionary() {
  if (CDictionarySetupDlg(app_, this).DoModal() != ui::DialogResult::kOk) return;
  ShowDictionary(setup_.m_dictionary);
  app_.setupChanged = true;
}

void CZonerView::OnLanguage() {
  if (app_.EditLanguage(setup_, this)) app_.setupChanged = true;
}

void CZonerView::OnImageCleanup() {
  CImageProcessingDlg dialog(setup_, &app_.environment(), this);
  dialog.HideSaveOption();
  if (dialog.DoModal() == ui::DialogResult::kOk) {
    // Any answer but a plain no counts as a change. The flag is assigned, not just set, so
    // settings put back to their old values clear it again.
    app_.cleanupChanged = setup_.SettingsChanged(SetupKind::kIndexing) != kAnswerNo;
  }
}

void CZonerView::OnDeleteZone() {
  const int zone = setup_.m_zone;
  // With no zone selected the batches are not asked about, and ConfirmDeleteZone gets the 0.
  if (zone != 0 && app_.BatchesBlockChange()) return;
  if (ConfirmDeleteZone(zone)) DeleteZoneInViewer(zone);
}

void CZonerView::OnSave() {
  if (zones_.TotalZones() != 0) SaveSetup();
}

// Saves the form's records first and the viewer's zones after them. When batches block the change,
// setupChanged is dropped and kNothingLeftToSave returned, so the caller sees nothing pending.
ResultCode CZonerView::SaveSetup() {
  const ui::WaitCursor wait;
  if (app_.BatchesBlockChange()) {
    app_.setupChanged = false;
    return kNothingLeftToSave;
  }
  if (!CheckSampleFile()) return kSampleFileMissing;
  const ResultCode saved = zones_.SaveFormRecords();
  // Asked before the other failures, so that a save refused as outdated does not get a second
  // message.
  if (viewer_->RefusedAsOutdated(saved)) return saved;
  if (saved != kOk) {
    // One transaction holds both; with OCR zones it is told as the OCR data's.
    if (zones_.CountOcrZones() == 0) {
      app_.notifier().ReportError(kErrDescriptorWrite);
      return kErrDescriptorWrite;
    }
    app_.ReportString(kStrCannotSaveSetup);
    return CodeOf(kStrCannotSaveSetup);
  }
  // The form's records are stored at this point, so the flags are cleared even if writing the
  // rectangles fails next; the return code reports that failure.
  app_.setupChanged = app_.cleanupChanged = false;
  return SaveViewerZones() ? kNothingLeftToSave : CodeOf(kStrCannotWriteRect);
}

bool CZonerView::CheckSampleFile() {
  if (HasSample()) return true;
  ShowNotice(ui::LoadString(kStrSampleRequired));
  ui::FocusControl(ui_->browseSampleButton);
  return false;
}

void CZonerView::OnDefineZone() {
  SendToViewer(WM_VIEWER_DEFINEMODE);
  // The selected zone is loaded and selected again once the viewer is in define mode.
  if (setup_.m_zone != 0) GoToZone(app_.currentPage, setup_.m_zone);
  ShowStatus();
}

void CZonerView::OnZoomImage() {
  SendToViewer(WM_VIEWER_ZOOMMODE);
  ShowStatus();
}

void CZonerView::TurnToPage(int page) {
  // A request outside the document is dropped silently. With a pageCount of 0 that is any page.
  if (page < 1 || page > app_.pageCount) return;
  SaveViewerZones();
  if (!app_.stopFlag) ShowPage(page);
}

void CZonerView::OnGoToPage() {
  CGoToPageDlg dialog(this);
  if (dialog.DoModal() != ui::DialogResult::kOk) return;
  // TurnToPage would ignore a wrong number without a word, so the range is checked here first:
  // with 3 pages, entering 4 brings the notice.
  if (dialog.number() >= 1 && dialog.number() <= app_.pageCount) {
    TurnToPage(dialog.number());
    return;
  }
  ShowNotice(ui::FormatString(kStrPageOutOfRange, {"1", std::to_string(app_.pageCount)}));
  ui::FocusControl(ui_->goToPageButton);
}

void CZonerView::OnViewWholePage() {
  SaveViewerZones();
  ShowCurrentPage();
}

void CZonerView::NextZone() {
  // Seek also puts the cursor on the selected zone, from which NextEntry goes on. With no zone
  // selected the search starts after the current page: with zones 1.1, 1.2 and 3.1, page 1 leads
  // to 3.1, not to 1.1.
  const bool onZone = zones_.Seek(app_.currentPage, setup_.m_zone).has_value();
  const auto next = onZone ? zones_.NextEntry() : zones_.NextPageEntry(app_.currentPage);
  if (next) GoToZone(next->page, next->zone);
}

void CZonerView::PrevZone() {
  // The mirror image of NextZone: without a selected zone it goes to the last zone of the nearest
  // earlier page that has any.
  const bool onZone = zones_.Seek(app_.currentPage, setup_.m_zone).has_value();
  const auto previous = onZone ? zones_.PrevEntry() : zones_.PrevPageEntry(app_.currentPage);
  if (previous) GoToZone(previous->page, previous->zone);
}

void CZonerView::GoToZone(int16_t page, int16_t zone) {
  if (page != app_.currentPage) TurnToPage(page);
  // TurnToPage may have stayed where it was, because the page is out of range or stopFlag was set.
  // Loading the zone then would pair it with the wrong page.
  if (page != app_.currentPage || !HasSample()) return;
  const ResultCode loaded = zones_.LoadZone(page, zone);
  if (loaded == kOk) {
    SelectZoneInViewer(zone);
  } else if (!viewer_->RefusedAsOutdated(loaded)) {
    app_.ReportZoneFailure(kStrCannotAccessZone, page, zone);
  }
}

void CZonerView::OnGoToZone() {
  CGoToZoneDlg dialog(this);
  if (dialog.DoModal() != ui::DialogResult::kOk) return;
  if (zones_.Contains(app_.currentPage, dialog.number())) {
    GoToZone(app_.currentPage, dialog.number());
    return;
  }
  // A single zone has a message of its own; a page without zones gets the range message with a
  // count of 0.
  const int count = zones_.CountZonesOnPage(app_.currentPage);
  ShowNotice(count == 1 ? FormatTextMessage(kStrOnlyOneZone, app_.currentPage)
                        : FormatZoneMessage(kStrZoneOutOfRange, app_.currentPage, count));
  ui::FocusControl(ui_->goToZoneButton);
}

}  // namespace tarnel
