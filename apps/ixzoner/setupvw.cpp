#include "apps/ixzoner/setupvw.h"

#include "apps/ixzoner/dictsetup.h"
#include "apps/ixzoner/dispview.h"
#include "apps/ixzoner/gotodlg.h"
#include "apps/ixzoner/ixstrings.h"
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

void ShowFileName(QLabel* label, std::string_view path) {
  label->setText(label->fontMetrics().elidedText(ui::ToQt(os::FileName(path)), Qt::ElideMiddle,
                                                 label->contentsRect().width() - label->indent()));
  label->setToolTip(ui::ToQt(path).toHtmlEscaped());
}

}  // namespace

CZonerView::CZonerView(CZonerApp& app, QWidget* frame)
    : QWidget(frame),
      app_(app),
      zones_(app.zones()),
      setup_(app.setup()),
      ui_(std::make_unique<Ui::ZonerView>()),
      viewer_(new CImageViewerDlg(app, frame)) {
  ui_->setupUi(this);
  ui_->className->setText(ui::ToQt("'" + app_.GetDocClassName() + "'"));
  ConnectControls();
}

CZonerView::~CZonerView() = default;

void CZonerView::ConnectControls() {
  const auto onClick = [this](QAbstractButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  onClick(ui_->browseSampleButton, &CZonerView::OnBrowseSample);
  onClick(ui_->browseDictionaryButton, &CZonerView::OnBrowseDictionary);
  onClick(ui_->goToPageButton, &CZonerView::OnGoToPage);
  onClick(ui_->goToZoneButton, &CZonerView::OnGoToZone);
  onClick(ui_->deleteZoneButton, &CZonerView::OnDeleteZone);
  onClick(ui_->defineZoneRadio, [this] { SetMouseMode(MouseMode::kDefineZone); });
  onClick(ui_->zoomImageRadio, [this] { SetMouseMode(MouseMode::kZoom); });
  onClick(ui_->wholePageButton, &CZonerView::OnViewWholePage);
  onClick(ui_->languageButton, &CZonerView::OnLanguage);
  onClick(ui_->imageCleanupButton, &CZonerView::OnImageCleanup);
  onClick(ui_->saveButton, &CZonerView::OnSave);
  onClick(ui_->closeButton, [this] { app_.OnAppExit(); });

  using display::SpinButton;
  connect(ui_->pageSpin, &SpinButton::SpinUp, this, &CZonerView::NextPage);
  connect(ui_->pageSpin, &SpinButton::SpinDown, this, &CZonerView::PrevPage);
  connect(ui_->zoneSpin, &SpinButton::SpinUp, this, &CZonerView::NextZone);
  connect(ui_->zoneSpin, &SpinButton::SpinDown, this, &CZonerView::PrevZone);
  connect(viewer_, &CImageViewerDlg::StatusChanged, this, &CZonerView::ShowStatus);
}

void CZonerView::OnInitialUpdate() {
  viewer_->Create();
  if (IsViewerReady()) viewer_->show();
  if (const ZoneCursor::Entry first = zones_.First()) LoadExistingSetup(first->page);
  ShowDictionary(app_.ProposedDictionary(setup_));
  app_.profile().ApplyDefaults(setup_);
  ShowStatus();
  ui::FocusControl(ui_->browseSampleButton);
}

void CZonerView::LoadExistingSetup(int16_t firstPage) {
  app_.requiredInfoMissing = false;
  app_.currentPage = firstPage;
  if (!os::Exists(setup_.m_sampleFile)) {
    app_.ReportString(kStrSampleNotFound, {setup_.m_sampleFile});
  } else if (IsViewerReady()) {
    app_.sampleFile = setup_.m_sampleFile;
    viewer_->OpenDocument();
  }
}

bool CZonerView::IsViewerReady() const { return viewer_->IsReady(); }

bool CZonerView::HasSample() const { return !app_.sampleFile.empty(); }

void CZonerView::ShowStatus() {
  ShowFileName(ui_->sampleName, app_.sampleFile);
  ui_->totalPages->setNum(app_.pageCount);
  ui_->currentPage->setNum(app_.currentPage);
  ui_->totalZones->setNum(zones_.TotalZones());
  ui_->currentZone->setText(setup_.m_zone != 0 ? QString::number(setup_.m_zone) : "*");
  EnableControls();
}

void CZonerView::EnableControls() {
  const bool defining = app_.mouseMode == MouseMode::kDefineZone;
  (defining ? ui_->defineZoneRadio : ui_->zoomImageRadio)->setChecked(true);
  ui::EnableControls({ui_->pageSpin, ui_->goToPageButton, ui_->mouseGroup}, HasSample());
  ui::EnableControls({ui_->currentZoneLabel, ui_->currentZone, ui_->zoneSpin, ui_->goToZoneButton,
                      ui_->deleteZoneButton},
                     HasSample() && defining);
  ui::EnableControls({ui_->dictionaryGroup, ui_->languageButton, ui_->imageCleanupButton},
                     zones_.CountOcrZones() != 0);
}

void CZonerView::ShowDictionary(std::string_view path) { ShowFileName(ui_->dictionaryName, path); }

void CZonerView::OnBrowseSample() {
  const auto path = ui::BrowseForFile(this, app_.sampleFile, kSampleFilter);
  if (!path || !IsViewerReady()) return;
  SaveViewerZones();
  if (app_.stopFlag) return;
  app_.sampleFile = *path;
  if (viewer_->OpenDocument()) {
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
    app_.cleanupChanged = setup_.SettingsChanged(SetupKind::kIndexing) != kAnswerNo;
  }
}

void CZonerView::OnDeleteZone() {
  const int zone = setup_.m_zone;
  if (zone != 0 && app_.BatchesBlockChange()) return;
  if (ConfirmDeleteZone(zone)) viewer_->DeleteCurrentZone();
}

void CZonerView::OnSave() {
  if (zones_.TotalZones() != 0) SaveSetup();
}

ResultCode CZonerView::SaveSetup() {
  const ui::WaitCursor wait;
  if (app_.BatchesBlockChange()) {
    app_.setupChanged = false;
    return kNothingLeftToSave;
  }
  if (!CheckSampleFile()) return kSampleFileMissing;
  if (zones_.CountOcrZones() != 0 && setup_.SaveHeaders() != kOk) {
    app_.ReportString(kStrCannotSaveSetup);
    return CodeOf(kStrCannotSaveSetup);
  }
  if (zones_.CountManualZones() != 0 && zones_.SaveSampleText() != kOk) {
    app_.notifier().ReportError(kErrDescriptorWrite);
    return kErrDescriptorWrite;
  }
  app_.setupChanged = app_.cleanupChanged = false;
  SaveViewerZones();
  return kNothingLeftToSave;
}

bool CZonerView::CheckSampleFile() {
  if (HasSample()) return true;
  ShowNotice(ui::LoadString(kStrSampleRequired));
  ui::FocusControl(ui_->browseSampleButton);
  return false;
}

void CZonerView::SaveViewerZones() {
  if (HasSample()) viewer_->SaveZones();
}

void CZonerView::SetMouseMode(MouseMode mode) {
  viewer_->SetMouseMode(mode);
  ShowStatus();
}

void CZonerView::TurnToPage(int page) {
  if (page < 1 || page > app_.pageCount) return;
  SaveViewerZones();
  if (!app_.stopFlag) viewer_->ShowPage(page);
}

void CZonerView::OnGoToPage() {
  CGoToPageDlg dialog(this);
  if (dialog.DoModal() != ui::DialogResult::kOk) return;
  if (dialog.number() >= 1 && dialog.number() <= app_.pageCount) {
    TurnToPage(dialog.number());
    return;
  }
  ShowNotice(ui::FormatString(kStrPageOutOfRange, {"1", std::to_string(app_.pageCount)}));
  ui::FocusControl(ui_->goToPageButton);
}

void CZonerView::OnViewWholePage() {
  SaveViewerZones();
  viewer_->ShowPage(app_.currentPage);
}

void CZonerView::NextZone() {
  const bool onZone = zones_.Seek(app_.currentPage, setup_.m_zone).has_value();
  GoToZone(onZone ? zones_.Next() : zones_.NextPageEntry(app_.currentPage));
}

void CZonerView::PrevZone() {
  const bool onZone = zones_.Seek(app_.currentPage, setup_.m_zone).has_value();
  GoToZone(onZone ? zones_.Prev() : zones_.PrevPageEntry(app_.currentPage));
}

void CZonerView::GoToZone(const ZoneCursor::Entry& entry) {
  if (!entry) return;
  if (entry->page != app_.currentPage) TurnToPage(entry->page);
  if (HasSample() && entry->page == app_.currentPage) viewer_->SelectZone(entry->zone);
}

void CZonerView::OnGoToZone() {
  CGoToZoneDlg dialog(this);
  if (dialog.DoModal() != ui::DialogResult::kOk) return;
  if (const ZoneCursor::Entry entry = zones_.Find(app_.currentPage, dialog.number())) {
    GoToZone(entry);
    return;
  }
  const int count = zones_.CountZonesOnPage(app_.currentPage);
  ShowNotice(count == 1 ? FormatTextMessage(kStrOnlyOneZone, app_.currentPage)
                        : FormatZoneMessage(kStrZoneOutOfRange, app_.currentPage, count));
  ui::FocusControl(ui_->goToZoneButton);
}

}  // namespace tarnel
