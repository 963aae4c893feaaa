// The image viewer: shows a page of the sample file with its zones, and turns what the user does
// there into changes of the zone model.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "apps/ixzoner/viewer_messages.h"
#include "apps/ixzoner/zoner.h"
#include "platform/display/zeph_display.h"
#include "platform/ui/dialog.h"

namespace tarnel {

// Rectangle n of the display is always zone n of the current page, and the selected one is the
// template's current zone. A rectangle that was moved is stored only by SaveZones. Every failure is
// reported here.
class CImageViewerDlg : public ui::Dialog {
  Q_OBJECT

 public:
  CImageViewerDlg(CZonerApp& app, QWidget* owner);

  // Whether Create has set up the display.
  bool IsReady() const { return ready_; }

  // Carries out the message and gives its answer. The viewer must be ready and, except to open one,
  // must show a document.
  int32_t SendMessage(ViewerMessage message, int wParam = 0);

  // Answers whether the model has refused a change, having said that another workstation has
  // changed the zones. The page then shows what is stored, and no zone stays selected, as the
  // caller's zone may be gone.
  bool RefusedAsOutdated(ResultCode result);

 Q_SIGNALS:
  // The page, the current zone or the number of zones may have changed.
  void StatusChanged();

 protected:
  void OnInitDialog() override;

  // The viewer lives as long as the form does: Enter and Escape do nothing, and its close box is
  // the form's.
  void OnOK() override {}
  void OnCancel() override {}
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  using Display = display::ZEPHDisplay;

  struct Setting {
    Display::Property property;
    int32_t value;
    ui::StringId failure;
    bool grave = false;  // Its failure has the stop icon.
  };

  // In dispview.cpp: the display.
  bool Apply(std::initializer_list<Setting> settings, SourceLine where = SourceLine::Here());
  bool SetUpDisplay();
  bool SetDefineLook();
  void PlaceBesideForm();
  void OnSize();
  void SetMouseMode(MouseMode mode);
  int16_t EndPointSelection();

  bool OpenDocument();
  bool LoadDocument();
  bool HoldsAllZones() const;
  bool RestorePreviousDocument();
  bool ShowDocument();
  void GiveUpDocument();
  void CloseDocument();

  bool ShowPage(int page);
  bool SetPage(int page);
  void ShowPageZones();
  bool DrawZone(int zone, const ZoneRect& rect);
  void SelectZone(int zone);
  void DeleteZone(int zone);
  bool SaveZones();
  bool SaveZoneRect(int16_t zone);
  bool RefuseMove();

  // Rectangle n as it was drawn or stored here. One that differs has been moved by the user; the
  // record may differ too, moved by another workstation, and is then left as it is.
  void KeepDrawn(int zone, const ZoneRect& rect);
  void ForgetDrawn(int zone);
  bool MovedHere(int zone, const ZoneRect& rect) const;
  std::optional<ZoneRect> GetRect(int16_t zone);
  std::optional<ZoneRect> GetSelectedRect();

  int16_t CountZones() const { return static_cast<int16_t>(display_->Get(Display::kNumRects)); }
  int16_t SelectedZone() const;
  bool LoadZoneAt(int16_t zone);
  void SyncSelection();
  void ClearCurrentZone();

  // In dispevt.cpp: what the user does with the zones.
  void ConnectEvents();
  void OnZoneCreate(int zone, int left, int top, int right, int bottom, bool& keep);
  void OnZoneDoubleClick(int left, int top, int right, int bottom);
  void OnZoneClick() { SyncSelection(); }
  void OnClick() { ClearCurrentZone(); }
  void OnMouseUp(int x, int y);
  void OnZonePreDelete(int zone, bool& confirm);
  void OnZoneDelete();
  void DeleteCurrentZone() { DeleteZone(setup_.m_zone); }
  bool SaveZoneFromDialog(ui::StringId failure);
  void FinishEditing(bool pickPoint);
  void OnZonesChanged();

  CZonerApp& app_;
  COcrIndex& zones_;
  COcrIndexTemplate& setup_;
  Display* display_;
  bool ready_ = false;

  // A zone that was stored only so that its point could be picked, while that is pending.
  int16_t zoneAwaitingPoint_ = 0;

  std::vector<ZoneRect> drawnRects_;
};

// Asks whether the zone is really to be deleted; without a zone, says that none is selected.
bool ConfirmDeleteZone(int zone);

// The display's coordinates are stored in 16 bits.
constexpr ZoneRect ToZoneRect(int left, int top, int right, int bottom) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
          static_cast<int16_t>(bottom)};
}

}  // namespace tarnel
