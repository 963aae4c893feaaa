// The console's window: the menu, one of the five views, and the buttons below it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QMainWindow>
#include <QTimer>

#include "apps/lockview/console.h"
#include "apps/lockview/refresh_dlg.h"
#include "apps/lockview/view.h"

namespace Ui {
class MainWindow;
}

namespace tarnel::lockview {

enum WindowMessage : uint16_t {
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,  // The parameter is a SizeKind.
  WM_CLOSE = 0x0010,
  WM_QUERYENDSESSION = 0x0011,
  WM_ENDSESSION = 0x0016,
  WM_COMMAND = 0x0111,  // The parameter is a MenuCommand.
  WM_TIMER = 0x0113,    // Once a second.
};

enum SizeKind : uint16_t { SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED };

enum MenuCommand : uint16_t {
  kMenuQuit = 3000,
  kMenuShutdown = 3001,
  kMenuFirstView = 3010,  // Plus a ViewId.
  kMenuRefreshTime = 3020,
};

enum ViewId { kGeneralStatus, kUserReport, kFileReport, kSingleUser, kSingleFile, kViewCount };

class MainWindow;

// The exported window procedure: whatever happens to the window comes through here.
extern "C" intptr_t MAINWNDPROC(MainWindow* window, uint16_t message, uint16_t parameter);

class MainWindow : public QMainWindow {
 public:
  // `console` is logged in and outlives the window, which starts on a fresh General Status.
  explicit MainWindow(Console& console);
  ~MainWindow() override;

 protected:
  bool event(QEvent* event) override;

 private:
  friend intptr_t MAINWNDPROC(MainWindow* window, uint16_t message, uint16_t parameter);

  void AddViews();
  void ConnectCommands();
  QAction* Accelerator(const QKeyEvent& key) const;

  void OnCommand(uint16_t command);
  void OnTimer();
  void Stop();

  void SelectView(ViewId id);
  void Refresh();  // The current view, by the query that it needs.
  void RefreshGeneral();
  void RefreshSingleUser();
  void RefreshSingleFile();
  void RefreshView();
  void UpdateControls();
  View& currentView() const { return *views_[view_]; }

  Console& console_;
  std::unique_ptr<Ui::MainWindow> form_;
  std::array<View*, kViewCount> views_{};
  std::array<QAction*, kViewCount> viewActions_{};
  ViewId view_ = kGeneralStatus;
  Subjects subjects_;

  RefreshSettings refresh_;
  int countdown_ = 0;
  bool minimised_ = false;
  QTimer timer_;
};

}  // namespace tarnel::lockview
