// The application object of the full-text setup program: its start-up, its modes and its end.
#pragma once

#include <memory>
#include <string>

#include "apps/ftzoner/ocrftpl.h"
#include "lib/zoner/zoner.h"
#include "lib/zoner/zonerdoc.h"

namespace tarnel {

class CZonerView;

class CZonerApp : public CZonerAppBase {
 public:
  explicit CZonerApp(std::string commandLine);

  void OnAppExit() override;

  // Exists for as long as the main window is shown.
  COcrFullTextTemplate& setup() { return *setup_; }

  bool InitInstance() override;
  int ExitInstance() override;

 private:
  bool LoadSetup();

  // Carries out a mode that needs no window. False when that ends the run.
  bool RunDeleteMode();

  void OpenMainWindow();

  // Whether closing now could lose something.
  bool ChangesPending();

  // Asks about such changes, and saves them if the user wants to. False when the window is to stay.
  bool SettleChanges();

  void CloseDatabase();
  void NotifyHost() { PostCompletion(status); }

  std::unique_ptr<COcrFullTextTemplate> setup_;
  CZonerDoc<CZonerView> document_;
};

}  // namespace tarnel
