// The form of the main window: the sample file, the settings of the whole class, and the way
// through pages and zones.
#pragma once

#include <memory>
#include <string_view>

#include <QWidget>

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

  // Stores the rectangles that were moved.
  void SaveViewerZones();

 private:
  void ConnectControls();
  void LoadExistingSetup(int16_t firstPage);
  bool HasSample() const;
  void ShowStatus();
  void ClearSampleDisplay();
  void EnableControls();
  void ShowDictionary(std::string_view path);

  void OnBrowseSample();
  void OnBrowseDictionary();
  void OnLanguage();
  void OnImageCleanup();
  void OnDeleteZone();
  void OnSave();
  bool CheckSampleFile();
  void SetMouseMode(MouseMode mode);

  void NextPage() { TurnToPage(app_.currentPage + 1); }
  void PrevPage() { TurnToPage(app_.currentPage - 1); }
  void TurnToPage(int page);
  void OnGoToPage();
  void OnViewWholePage();
  void NextZone();
  void PrevZone();
  void GoToZone(const ZoneCursor::Entry& entry);
  void OnGoToZone();

  CZonerApp& app_;
  COcrIndex& zones_;
  COcrIndexTemplate& setup_;
  const std::unique_ptr<Ui::ZonerView> ui_;
  CImageViewerDlg* const viewer_;
};

}  // namespace tarnel
