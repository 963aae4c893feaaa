// The application object of the index-zoning setup program: start-up, close path and host notice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "apps/ixzoner/ocrindex.h"
#include "lib/zoner/zoner.h"
#include "lib/zoner/zonerdoc.h"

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

  // The file in the viewer; empty while that shows nothing. The template takes it over only once
  // it has proved fit.
  const std::string& GetSampleFile() const { return sampleFile_; }
  void SetSampleFile(std::string path) { sampleFile_ = std::move(path); }

  // The dictionary on the form; empty while that shows only the proposed one.
  const std::string& GetDictionaryPath() const { return dictionaryPath_; }
  void SetDictionaryPath(std::string path) { dictionaryPath_ = std::move(path); }

  // What the form and the viewer share.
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

  std::string sampleFile_;
  std::string dictionaryPath_;
  std::unique_ptr<COcrIndex> zones_;
  enum class ListState { kNotLoaded, kLoaded, kFailed } zoneList_ = ListState::kNotLoaded;
  CZonerDoc<CZonerView> document_;
};

}  // namespace tarnel
