// The viewer's work on the display: its look, the document, the page and the rectangles.

#include "apps/ixzoner/dispview.h"

#include <algorithm>
#include <utility>

#include <QCloseEvent>
#include <QScreen>
#include <QStyle>

#include "apps/ixzoner/ixstrings.h"
#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {
namespace {

using enum display::ZEPHDisplay::Property;
using enum display::ZEPHDisplay::Action;

constexpr int32_t kZoneBorderWidth = 3;
constexpr int32_t kZoneBlue = 0xFF0000;
constexpr int32_t kZoomStep = 10;
constexpr bool kGrave = true;

// The desktop would fill an empty caption with the name that the message boxes bear.
constexpr char kEmptyTitle[] = "Image Viewer";

}  // namespace

CImageViewerDlg::CImageViewerDlg(CZonerApp& app, QWidget* owner)
    : Dialog(owner),
      app_(app),
      zones_(app.zones()),
      setup_(app.setup()),
      display_(new Display(this)) {
  setWindowTitle(kEmptyTitle);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  ConnectEvents();
}

int32_t CImageViewerDlg::SendMessage(ViewerMessage message, int wParam) {
  switch (message) {
    case WM_VIEWER_OPENDOCUMENT:
      return OpenDocument() ? 0 : -1;
    case WM_VIEWER_SHOWPAGE:
      ShowPage(wParam);
      break;
    case WM_VIEWER_SELECTZONE:
      SelectZone(wParam);
      break;
    case WM_VIEWER_SYNCSELECTION:
      SyncSelection();
      break;
    case WM_VIEWER_DELETEZONE:
      DeleteZone(wParam);
      break;
    case WM_VIEWER_DEFINEMODE:
      SetMouseMode(MouseMode::kDefineZone);
      break;
    case WM_VIEWER_REGISTRATIONMODE:
      Apply({{kMode, Display::kModePoint, kStrNoRegistrationMode}});
      break;
    case WM_VIEWER_ZOOMMODE:
      SetMouseMode(MouseMode::kZoom);
      break;
    case WM_VIEWER_COUNTZONES:
      return CountZones();
    case WM_VIEWER_SAVEZONES:
      return SaveZones() ? 0 : -1;
  }
  return 0;
}

void CImageViewerDlg::OnInitDialog() {
  PlaceBesideForm();
  ready_ = SetUpDisplay();
}

// The right two thirds of the screen, or less where the form needs more than a third: the viewer
// stays above it and would hide its buttons.
void CImageViewerDlg::PlaceBesideForm() {
  // The window manager does not tell the size of its frame in advance. Too little room for it would
  // push a scroll bar off the screen.
  const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const QRect desktop = screen()->availableGeometry();
  const int third = desktop.width() / 3;
  const int left = std::max(desktop.width() - 2 * third, parentWidget()->width() + 2 * border);
  move(desktop.left() + left, desktop.top());
  resize(desktop.width() - left - 2 * border, desktop.height() - title - 2 * border);
}

bool CImageViewerDlg::SetUpDisplay() {
  if (!Apply({{kWidth, width(), kStrNoWidth},
              {kTop, 0, kStrNoTop},
              {kLeft, 0, kStrNoLeft},
              {kHeight, height(), kStrNoHeight},
              {kScrollbars, 1, kStrNoScrollbars},
              {kScaleMode, Display::kScaleWholePage, kStrNoScaleMode},
              {kAction, kActionInitialise, kStrViewerInitFailed, kGrave}}) ||
      !SetDefineLook()) {
    return false;
  }
  if (display_->Set(Display::kErrLogPath, app_.profile().ProductDirectory())) return true;
  app_.notifier().ReportInfo(CodeOf(kStrNoErrLogPath));
  return false;
}

bool CImageViewerDlg::SetDefineLook() {
  return Apply({{kMode, Display::kModeDefine, kStrNoMode},
                {kScaleToGrey, 1, kStrNoScaleToGrey},
                {kNumbers, 1, kStrNoNumbers},
                {kBorderWidth, kZoneBorderWidth, kStrNoBorderWidth},
                {kBorderColor, kZoneBlue, kStrNoBorderColor}});
}

// Stops at the first setting that is refused.
bool CImageViewerDlg::Apply(std::initializer_list<Setting> settings, SourceLine where) {
  for (const Setting& setting : settings) {
    if (display_->Set(setting.property, setting.value)) continue;
    const auto report = setting.grave ? &Notifier::ReportError : &Notifier::ReportInfo;
    (app_.notifier().*report)(CodeOf(setting.failure),
                              FormatTextMessage(setting.failure, setting.value), where);
    return false;
  }
  return true;
}

void CImageViewerDlg::resizeEvent(QResizeEvent* event) {
  Dialog::resizeEvent(event);
  OnSize();
}

void CImageViewerDlg::OnSize() {
  Apply({{kWidth, width(), kStrNoWidth}, {kHeight, height(), kStrNoHeight}});
}

void CImageViewerDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  parentWidget()->window()->close();
}

void CImageViewerDlg::SetMouseMode(MouseMode mode) {
  EndPointSelection();
  app_.mouseMode = mode;
  if (mode == MouseMode::kDefineZone) {
    SetDefineLook();
  } else {
    Apply({{kMode, Display::kModeZoom, kStrNoZoomMode, kGrave},
           {kScaleMode, Display::kScaleZoom, kStrNoScaleMode},
           {kScaleFactor, kZoomStep, kStrNoScaleFactor}});
  }
}

// The point was asked for the selected zone, and must not go to another. A zone that has neither a
// field nor a point is no zone, and goes again. Answers the number of the zone removed, or 0.
int16_t CImageViewerDlg::EndPointSelection() {
  if (display_->Get(kMode) != Display::kModePoint) return 0;
  SetDefineLook();
  const int16_t abandoned = std::exchange(zoneAwaitingPoint_, 0);
  if (abandoned != 0) DeleteZone(abandoned);
  return abandoned;
}

bool CImageViewerDlg::OpenDocument() {
  const ui::WaitCursor wait;
  if (!LoadDocument()) return false;
  if (HoldsAllZones()) return ShowDocument();
  app_.notifier().ReportInfo(CodeOf(kStrTooFewPages));
  if (!RestorePreviousDocument()) CloseDocument();
  return false;
}

bool CImageViewerDlg::LoadDocument() {
  if (!display_->Set(Display::kDocName, app_.GetSampleFile())) {
    app_.notifier().ReportInfo(CodeOf(kStrNoDocName),
                               FormatTextMessage(kStrNoDocName, app_.GetSampleFile()));
    CloseDocument();
    return false;
  }
  if (display_->Set(kAction, kActionOpen)) return true;
  GiveUpDocument();
  return false;
}

// Every zone needs its page. Only the setup's own file is let off, as long as it has not shrunk
// since it was last shown: a setup that no longer fits it must still be seen to be mended.
bool CImageViewerDlg::HoldsAllZones() const {
  const int pages = display_->Get(kPageCount);
  if (!zones_.HasZoneBeyondPage(pages)) return true;
  return app_.GetSampleFile() == setup_.m_sampleFile && pages >= app_.pageCount;
}

// One attempt: the previous file may itself have been replaced by a shorter one.
bool CImageViewerDlg::RestorePreviousDocument() {
  app_.SetSampleFile(setup_.m_sampleFile);
  return !app_.GetSampleFile().empty() && LoadDocument() && HoldsAllZones() && ShowDocument();
}

bool CImageViewerDlg::ShowDocument() {
  app_.pageCount = display_->Get(kPageCount);
  setWindowTitle(ui::ToQt(app_.GetSampleFile()));
  SetMouseMode(MouseMode::kDefineZone);
  return ShowPage(app_.currentPage);
}

void CImageViewerDlg::GiveUpDocument() {
  const std::string text = FormatTextMessage(kStrCannotOpenImage, app_.GetSampleFile());
  CloseDocument();
  app_.notifier().ReportInfo(CodeOf(kStrCannotOpenImage), text);
}

void CImageViewerDlg::CloseDocument() {
  Apply({{kAction, kActionClose, kStrViewerInitFailed, kGrave}});
  drawnRects_.clear();
  setWindowTitle(kEmptyTitle);
  app_.SetSampleFile({});
  ClearCurrentZone();
}

bool CImageViewerDlg::ShowPage(int page) {
  const ui::WaitCursor wait;
  EndPointSelection();
  if (!SetPage(page)) return false;
  ShowPageZones();
  return true;
}

bool CImageViewerDlg::SetPage(int page) {
  app_.currentPage = static_cast<int16_t>(page <= app_.pageCount ? page : 1);
  if (!Apply({{kPageNo, app_.currentPage, kStrCannotSetPage, kGrave},
              {kScaleMode, Display::kScaleWholePage, kStrNoScaleMode}})) {
    return false;
  }
  if (display_->Set(kAction, kActionShowPage)) return true;
  GiveUpDocument();
  return false;
}

// In define mode a page begins with its first zone. Zooming keeps the zone that the user works on,
// as long as it lies on the page, so that Define Zone comes back to it.
void CImageViewerDlg::ShowPageZones() {
  const bool defining = app_.mouseMode == MouseMode::kDefineZone;
  const int16_t selected = defining ? 1 : setup_.m_page == app_.currentPage ? setup_.m_zone : 0;
  int16_t drawn = 0;
  drawnRects_.clear();
  for (int16_t zone = 1; zones_.Contains(app_.currentPage, zone) && LoadZoneAt(zone); ++zone) {
    if (!DrawZone(zone, setup_.m_zoneRect)) {
      app_.ReportZoneFailure(kStrCannotDrawZone, app_.currentPage, zone);
      break;
    }
    drawn = zone;
  }
  SelectZone(selected <= drawn ? selected : 0);
}

bool CImageViewerDlg::DrawZone(int zone, const ZoneRect& rect) {
  const bool drawn = display_->Set(kCurrentRect, zone) && display_->Set(kZLeft, rect.left) &&
                     display_->Set(kZTop, rect.top) && display_->Set(kZRight, rect.right) &&
                     display_->Set(kZBottom, rect.bottom) && display_->Set(kAction, kActionAddRect);
  if (drawn) KeepDrawn(zone, rect);
  return drawn;
}

void CImageViewerDlg::SelectZone(int zone) {
  const int16_t removed = EndPointSelection();
  if (removed != 0 && removed < zone) --zone;
  if (!display_->Set(kSelectedZone, zone)) {
    app_.ReportString(kStrCannotSelectZone, {std::to_string(zone)});
  }
  SyncSelection();
}

// Removes only the rectangle: the zone goes in OnZoneDelete, as it does after the Delete key.
void CImageViewerDlg::DeleteZone(int zone) {
  const int16_t removed = EndPointSelection();
  if (removed == zone) return;
  if (removed != 0 && removed < zone) --zone;
  if (!display_->Set(kSelectedZone, zone)) {
    app_.ReportString(kStrNoCurrentRect, {std::to_string(zone)});
  } else if (!display_->Set(kAction, kActionDeleteRect)) {
    app_.ReportString(kStrCannotDeleteRect, {std::to_string(zone)});
  }
}

// Whatever comes next leaves a pending point selection.
bool CImageViewerDlg::SaveZones() {
  EndPointSelection();
  bool saved = true;
  for (int16_t zone = 1; saved && zone <= CountZones(); ++zone) saved = SaveZoneRect(zone);
  SyncSelection();
  return saved;
}

// The look at what is stored also finds a list that another workstation has outdated.
bool CImageViewerDlg::SaveZoneRect(int16_t zone) {
  const std::optional<ZoneRect> rect = GetRect(zone);
  if (!rect) return false;
  const ResultCode changed = zones_.ZoneRectChanged(app_.currentPage, zone, *rect);
  if (RefusedAsOutdated(changed)) return false;
  if (!MovedHere(zone, *rect)) return true;
  // A move that cannot be compared with what is stored cannot be stored either.
  if (changed != kAnswerYes && changed != kAnswerNo) {
    app_.ReportString(kStrCannotWriteRect);
    return false;
  }
  if (changed == kAnswerNo) {
    KeepDrawn(zone, *rect);
    return true;
  }
  if (RefuseMove()) return false;
  if (!LoadZoneAt(zone)) return false;
  if (IsSet(setup_.m_regPoint)) {
    app_.stopFlag = true;
    ShowNotice(FormatTextMessage(kStrRegistrationZoneMoved, zone));
  }
  const ResultCode written = zones_.WriteZoneRect(app_.currentPage, zone, *rect);
  if (written == kOk) {
    KeepDrawn(zone, *rect);
    return true;
  }
  if (!RefusedAsOutdated(written)) app_.ReportString(kStrCannotWriteRect);
  return false;
}

void CImageViewerDlg::KeepDrawn(int zone, const ZoneRect& rect) {
  const auto index = static_cast<size_t>(zone - 1);
  if (drawnRects_.size() <= index) drawnRects_.resize(index + 1);
  drawnRects_[index] = rect;
}

void CImageViewerDlg::ForgetDrawn(int zone) {
  const auto index = static_cast<size_t>(zone - 1);
  if (index < drawnRects_.size()) drawnRects_.erase(drawnRects_.begin() + zone - 1);
}

bool CImageViewerDlg::MovedHere(int zone, const ZoneRect& rect) const {
  const auto index = static_cast<size_t>(zone - 1);
  return index >= drawnRects_.size() || drawnRects_[index] != rect;
}

bool CImageViewerDlg::RefusedAsOutdated(ResultCode result) {
  if (result != kErrZonesChanged) return false;
  ShowPage(app_.currentPage);
  SelectZone(0);
  return true;
}

// A zone may not move while batches exist, as it may not change otherwise. The page goes back to
// what is stored.
bool CImageViewerDlg::RefuseMove() {
  if (!app_.BatchesBlockChange()) return false;
  ShowPage(app_.currentPage);
  return true;
}

std::optional<ZoneRect> CImageViewerDlg::GetRect(int16_t zone) {
  if (!display_->Set(kCurrentRect, zone)) {
    app_.ReportString(kStrNoCurrentRect, {std::to_string(zone)});
    return std::nullopt;
  }
  return ToZoneRect(display_->Get(kZLeft), display_->Get(kZTop), display_->Get(kZRight),
                    display_->Get(kZBottom));
}

std::optional<ZoneRect> CImageViewerDlg::GetSelectedRect() {
  return SelectedZone() > 0 ? GetRect(SelectedZone()) : std::nullopt;
}

int16_t CImageViewerDlg::SelectedZone() const {
  return static_cast<int16_t>(display_->Get(kSelectedZone));
}

bool CImageViewerDlg::LoadZoneAt(int16_t zone) {
  const ResultCode result = zones_.LoadZone(app_.currentPage, zone);
  if (result == kOk) return true;
  if (!RefusedAsOutdated(result)) {
    app_.ReportZoneFailure(kStrCannotLoadZone, app_.currentPage, zone);
  }
  return false;
}

void CImageViewerDlg::SyncSelection() {
  const int16_t zone = SelectedZone();
  if (zones_.Contains(app_.currentPage, zone) && LoadZoneAt(zone)) {
    Q_EMIT StatusChanged();
  } else {
    ClearCurrentZone();
  }
}

void CImageViewerDlg::ClearCurrentZone() {
  setup_.m_zone = 0;
  setup_.m_zoneKind = 0;
  Q_EMIT StatusChanged();
}

}  // namespace tarnel
