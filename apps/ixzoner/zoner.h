// The application object of the index-zoning setup program: start-up, close path and host notice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "apps/ixzoner/ocrindex.h"
#include "lib/zoner/zoner.h"

namespace tarnel {

class CZonerView;

enum class MouseMode { kDefineZone, kZoom };

class CZonerApp : public CZonerAppBase {
 public:
  explicit CZonerApp(std::string commandLine);

  bool InitInstance() override;
  int ExitInstance() override;
  void OnAppExit() override;

  // Both exist for as long as there are windows.
  COcrIndex& zones() { return *zones_; }
  COcrIndexTemplate& setup() { return zones_->setup(); }

  // Shows and logs a string of the program, with the stop icon.
  void ReportString(ui::StringId id, std::initializer_list<std::string_view> inserts = {},
                    SourceLine where = SourceLine::Here()) const;
  void ReportZoneFailure(ui::StringId id, int page, int zone,
                         SourceLine where = SourceLine::Here()) const;

  // What the form and the viewer share.
  std::string sampleFile;  // Empty while the viewer shows nothing.
  int pageCount = 0;
  int16_t currentPage = 1;
  MouseMode mouseMode = MouseMode::kDefineZone;
  bool cleanupChanged = false;

  // A registration zone was moved. Until its point is picked again the page stays, and the next
  // attempt to close fails.
  bool stopFlag = false;

 private:
  bool LoadClass();
  bool CarryOutMode();
  bool DeleteAllData();
  bool CheckIndexFields();
  void OpenMainWindow();
  bool OfferToSave();
  void NotifyHost();
  void CloseEmptySetup();
  void CloseDatabase();

  std::unique_ptr<COcrIndex> zones_;
  enum class ListState { kNotLoaded, kLoaded, kFailed } zoneList_ = ListState::kNotLoaded;
  CZonerView* view_ = nullptr;  // Owned by the main frame.
};

}  // namespace tarnel
