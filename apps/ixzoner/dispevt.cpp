// The viewer's answers to the user: drawing, editing and deleting a zone, and picking its point.

#include <utility>

#include "apps/ixzoner/dispview.h"
#include "apps/ixzoner/ixstrings.h"
#include "apps/ixzoner/zoneprop.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {

void CImageViewerDlg::ConnectEvents() {
  connect(display_, &Display::ZoneCreate, this, &CImageViewerDlg::OnZoneCreate);
  connect(display_, &Display::ZoneDoubleClick, this, &CImageViewerDlg::OnZoneDoubleClick);
  connect(display_, &Display::ZoneClick, this, &CImageViewerDlg::OnZoneClick);
  connect(display_, &Display::Click, this, &CImageViewerDlg::OnClick);
  connect(display_, &Display::MouseUp, this, &CImageViewerDlg::OnMouseUp);
  connect(display_, &Display::ZonePreDelete, this, &CImageViewerDlg::OnZonePreDelete);
  connect(display_, &Display::ZoneDelete, this, &CImageViewerDlg::OnZoneDelete);
}

void CImageViewerDlg::OnZoneCreate(int zone, int left, int top, int right, int bottom, bool& keep) {
  if (app_.BatchesBlockChange()) return;
  if (zones_.Contains(app_.currentPage, static_cast<int16_t>(zone))) {
    // The number is that of a zone which could not be shown, and which a save would replace.
    app_.ReportZoneFailure(kStrCannotSaveZone, app_.currentPage, zone);
    ShowPage(app_.currentPage);
    return;
  }
  static_cast<CurrentZone&>(setup_) = {.m_page = app_.currentPage,
                                       .m_zone = static_cast<int16_t>(zone),
                                       .m_zoneRect = ToZoneRect(left, top, right, bottom)};
  CZonePropDlg dialog(app_, {}, this);
  keep = dialog.DoModal() == ui::DialogResult::kOk && SaveZoneFromDialog(kStrCannotSaveZone);
  if (!keep) return;
  KeepDrawn(zone, setup_.m_zoneRect);
  FinishEditing(dialog.PointWanted());
}

void CImageViewerDlg::OnZoneDoubleClick(int left, int top, int right, int bottom) {
  const int16_t zone = SelectedZone();
  const ZoneRect rect = ToZoneRect(left, top, right, bottom);
  if (!zones_.Contains(app_.currentPage, zone) || !LoadZoneAt(zone)) {
    ClearCurrentZone();
    return;
  }
  // A move is stored as it is when the page is left, with the same warning for a registration zone.
  // Only a move made here: another workstation may have moved the zone since it was drawn.
  const bool moved = MovedHere(zone, rect);
  if (moved) {
    if (!SaveZoneRect(zone)) return;
    setup_.m_zoneRect = rect;
  }

  CZonePropDlg dialog(app_, setup_.m_regPoint, this);
  bool done = dialog.DoModal() == ui::DialogResult::kOk;
  if (done && (moved || dialog.Changed() || app_.setupChanged)) {
    done = SaveZoneFromDialog(kStrCannotUpdateZone);
  }
  FinishEditing(done && dialog.PointWanted());
}

void CImageViewerDlg::OnMouseUp(int x, int y) {
  const int16_t awaitingPoint = std::exchange(zoneAwaitingPoint_, 0);
  const std::optional<ZoneRect> rect = GetSelectedRect();
  if (!rect || setup_.m_zone == 0) return;
  RegistrationPoint point;
  if (rect->left < x && x < rect->right && rect->top < y && y < rect->bottom) {
    point = {x - setup_.m_zoneRect.left, y - setup_.m_zoneRect.top};
  } else {
    ShowNotice(ui::LoadString(kStrPointOutsideZone));
    setup_.m_regPoint = {};
    setup_.m_registrationText.clear();
  }

  // Cancel leaves the zone as it is stored, unless it was stored only to be given this point.
  CZonePropDlg dialog(app_, point, this);
  if (dialog.DoModal() == ui::DialogResult::kOk) {
    const bool saved = SaveZoneFromDialog(kStrCannotSavePoint);
    if (saved && !dialog.PointWanted()) app_.stopFlag = false;
    FinishEditing(saved && dialog.PointWanted());
  } else if (awaitingPoint == setup_.m_zone && !dialog.Failed()) {
    DeleteCurrentZone();
  } else {
    FinishEditing(false);
  }
}

// Answers whether the template's current zone is now stored.
bool CImageViewerDlg::SaveZoneFromDialog(ui::StringId failure) {
  const ui::WaitCursor wait;
  if (app_.BatchesBlockChange()) return false;
  const bool manual = setup_.m_zoneKind == ZONE_MANUAL;
  const ResultCode result = zones_.SaveCurrentZone();
  if (result != kOk) {
    if (!RefusedAsOutdated(result)) {
      app_.ReportZoneFailure(failure, app_.currentPage, SelectedZone());
    }
    return false;
  }
  // A MANUAL zone does not take along what the form has changed for the OCR zones.
  if (!manual || zones_.CountOcrZones() == 0) app_.setupChanged = false;
  app_.OnSetupStored();
  return true;
}

// Whatever the Zone dialog left in the template gives way to what is stored. A zone stored with
// neither a field nor a point waits for its point, and lasts only if it gets one.
void CImageViewerDlg::FinishEditing(bool pickPoint) {
  const bool onlyForPoint = setup_.m_indexFieldId == 0 && !IsSet(setup_.m_regPoint);
  const int16_t zone = setup_.m_zone;
  OnZonesChanged();
  if (!pickPoint) return;
  SendMessage(WM_VIEWER_REGISTRATIONMODE);
  zoneAwaitingPoint_ = onlyForPoint ? zone : 0;
}

void CImageViewerDlg::OnZonePreDelete(int zone, bool& confirm) {
  confirm = !app_.BatchesBlockChange() && ConfirmDeleteZone(zone);
}

void CImageViewerDlg::OnZoneDelete() {
  const ui::WaitCursor wait;
  const auto removed = static_cast<int16_t>(SelectedZone() + 1);
  if (!app_.BatchesBlockChange()) {
    const ResultCode result = zones_.DeleteZone(app_.currentPage, removed);
    if (result == kOk) {
      ForgetDrawn(removed);
    } else if (!RefusedAsOutdated(result)) {
      app_.ReportZoneFailure(kStrCannotUpdateZone, app_.currentPage, removed);
    }
  }
  OnZonesChanged();
}

void CImageViewerDlg::OnZonesChanged() {
  // There is no point left to pick again.
  if (!zones_.HasRegistrationZoneOnPage(app_.currentPage)) app_.stopFlag = false;

  // After a change that was refused or has failed, the page must show what is stored.
  const int16_t selected = SelectedZone();
  if (CountZones() != zones_.CountZonesOnPage(app_.currentPage)) ShowPage(app_.currentPage);
  SelectZone(selected <= CountZones() ? selected : 0);
}

bool ConfirmDeleteZone(int zone) {
  if (zone <= 0) {
    ShowNotice(ui::LoadString(kStrNoZoneSelected));
    return false;
  }
  return os::ShowMessageBox({.text = FormatTextMessage(kStrConfirmDeleteZone, zone),
                             .icon = os::BoxIcon::kQuestion,
                             .buttons = os::BoxButtons::kYesNo,
                             .defaultAnswer = os::BoxAnswer::kNo}) == os::BoxAnswer::kYes;
}

}  // namespace tarnel
