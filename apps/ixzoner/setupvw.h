// The form of the main window: the sample file, the settings of the whole class, and the way
// through pages and zones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "apps/ixzoner/viewer_messages.h"
#include "apps/ixzoner/zoner.h"

namespace Ui {
class ZonerView;
}

namespace tarnel {

class CImageViewerDlg;

class CZonerView : public QWidget {
 public:
  CZonerView(CZonerApp& app, QWidget* frame);
  ~CZonerView() override;

  // Opens the viewer, with the class's first zone if it has one.
  void OnInitialUpdate();

  bool IsViewerReady() const;

  // Stores what the form has changed, and the rectangles that were moved; the zones are stored as
  // they are made. kNothingLeftToSave after success, and when batches forbid the change. Anything
  // else has been explained to the user.
  ResultCode SaveSetup();

  // Stores the rectangles that were moved. False when one of them could not be, as the user has
  // been told.
  bool SaveViewerZones() { return SendToViewer(WM_VIEWER_SAVEZONES) == 0; }

 private:
  void ConnectControls();
  void CreateViewer();
  void DestroyViewer();
  void LoadExistingSetup(const ZonePlace& first);

  // The viewer. Without a sample file it gets no message.
  bool HasSample() const { return !app_.GetSampleFile().empty(); }
  int32_t SendToViewer(ViewerMessage message, int wParam = 0);
  bool OpenSampleInViewer(const std::string& path);
  void ShowPage(int page) { SendToViewer(WM_VIEWER_SHOWPAGE, page); }
  void ShowCurrentPage() { ShowPage(app_.currentPage); }
  void SelectZoneInViewer(int zone) { SendToViewer(WM_VIEWER_SELECTZONE, zone); }
  void DeleteZoneInViewer(int zone) { SendToViewer(WM_VIEWER_DELETEZONE, zone); }

  // The controls.
  void ShowStatus();
  void ShowSampleFile();
  void ClearSampleDisplay();
  void ShowDictionary(const std::string& path);
  void EnableZoneControls(bool enable);
  bool CheckSampleFile();

  void OnBrowseSample();
  void OnBrowseDictionary();
  void OnLanguage();
  void OnImageCleanup();
  void OnDeleteZone();
  void OnDefineZone();
  void OnZoomImage();
  void OnViewWholePage();
  void OnSave();
  void OnClose() { app_.OnAppExit(); }
  void OnPageSpinUp() { NextPage(); }
  void OnPageSpinDown() { PrevPage(); }
  void OnZoneSpinUp() { NextZone(); }
  void OnZoneSpinDown() { PrevZone(); }
  void OnGoToPage();
  void OnGoToZone();

  // The way through pages and zones. Leaving a page stores its rectangles, and the stop flag may
  // then hold it.
  void NextPage() { TurnToPage(app_.currentPage + 1); }
  void PrevPage() { TurnToPage(app_.currentPage - 1); }
  void TurnToPage(int page);
  void NextZone();
  void PrevZone();
  void GoToZone(int16_t page, int16_t zone);

  CZonerApp& app_;
  COcrIndex& zones_;
  COcrIndexTemplate& setup_;
  const std::unique_ptr<Ui::ZonerView> ui_;
  std::unique_ptr<CImageViewerDlg> viewer_;
};

}  // namespace tarnel
