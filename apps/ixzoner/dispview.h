// The image viewer: shows a page of the sample file with its zones, and turns what the user does
// there into changes of the zone model.
#pragma once

#include <cstdint>
#include <initializer_list>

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

  // Whether Create has set up the display. The calls below need that.
  bool IsReady() const { return ready_; }

  // Opens the application's sample file at its current page. A file that cannot be shown leaves the
  // application without one; a file with too few pages for the zones gives way to the previous
  // one. False in both cases.
  bool OpenDocument();

  // Makes the page the current one, and selects its first zone in define mode. A page that cannot
  // be shown leaves the application without a sample file.
  bool ShowPage(int page);

  void SelectZone(int zone);

  // Deletes the selected zone, without asking.
  void DeleteCurrentZone();

  void SetMouseMode(MouseMode mode);

  // Stores the rectangles that were moved. Moving a registration zone sets the stop flag.
  void SaveZones();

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
  };

  // In dispview.cpp: the display.
  bool Apply(std::initializer_list<Setting> settings, SourceLine where = SourceLine::Here());
  bool SetUpDisplay();
  bool SetDefineLook();
  void PlaceBesideForm();
  bool LoadDocument();
  bool HoldsAllZones() const;
  bool RestorePreviousDocument();
  bool ShowDocument();
  void GiveUpDocument();
  void CloseDocument();
  bool SetPage(int page);
  void ShowPageZones();
  bool DrawZone(int zone, const ZoneRect& rect);
  bool SaveZoneRect(int16_t zone);
  void EndPointSelection();

  int16_t CountZones() const { return static_cast<int16_t>(display_->Get(Display::kNumRects)); }
  int16_t SelectedZone() const;
  bool LoadZoneAt(int16_t zone);
  void SyncSelection();
  void ClearCurrentZone();

  // In dispevt.cpp: what the user does with the zones.
  void ConnectEvents();
  void OnZoneCreate(int zone, int left, int top, int right, int bottom, bool& keep);
  void OnZoneDoubleClick(int left, int top, int right, int bottom);
  void OnMouseUp(int x, int y);
  void OnZonePreDelete(int zone, bool& confirm);
  void OnZoneDelete();
  bool SaveZoneFromDialog(ui::StringId failure);
  void FinishEditing(bool pickPoint);
  void OnZonesChanged();

  CZonerApp& app_;
  COcrIndex& zones_;
  COcrIndexTemplate& setup_;
  Display* display_;
  bool ready_ = false;
};

// Asks whether the zone is really to be deleted; without a zone, says that none is selected.
bool ConfirmDeleteZone(int zone);

// The display's coordinates are stored in 16 bits.
constexpr ZoneRect ToZoneRect(int left, int top, int right, int bottom) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
          static_cast<int16_t>(bottom)};
}

}  // namespace tarnel
