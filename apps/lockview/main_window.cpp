#include "apps/lockview/main_window.h"

#include <optional>

#include <QActionGroup>
#include <QKeyEvent>

#include "apps/lockview/gen_status_dlg.h"
#include "apps/lockview/report_dlgs.h"
#include "apps/lockview/resources.h"
#include "apps/lockview/single_file_dlg.h"
#include "apps/lockview/single_user_dlg.h"
#include "platform/os/text.h"
#include "platform/ui/text.h"
#include "ui_main_window.h"

namespace tarnel::lockview {
namespace {

constexpr QPoint kPosition(40, 40);
constexpr std::chrono::seconds kTick{1};

std::optional<int> SelectionOf(const ReportList* list) {
  return list == nullptr ? std::nullopt : list->SelectedIndex();
}

}  // namespace

intptr_t MAINWNDPROC(MainWindow* window, uint16_t message, uint16_t parameter) {
  switch (message) {
    case WM_CREATE:
      window->countdown_ = window->refresh_.seconds;
      break;
    case WM_SIZE:
      window->minimised_ = parameter == SIZE_MINIMIZED;
      break;
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_ENDSESSION:
      window->Stop();
      break;
    case WM_QUERYENDSESSION:
      return 1;
    case WM_COMMAND:
      window->OnCommand(parameter);
      break;
    case WM_TIMER:
      window->OnTimer();
      break;
    default:
      break;
  }
  return 0;
}

MainWindow::MainWindow(Console& console)
    : console_(console), form_(std::make_unique<Ui::MainWindow>()) {
  form_->setupUi(this);
  setObjectName(ui::ToQt(ui::LoadString(kStringClassName)));
  setWindowIcon(ConsoleIcon());
  move(kPosition);
  AddViews();
  ConnectCommands();
  MAINWNDPROC(this, WM_CREATE, 0);
  Refresh();

  // A timer does not fire again while its own message box is open.
  connect(&timer_, &QTimer::timeout, this, [this] { MAINWNDPROC(this, WM_TIMER, 0); });
  timer_.start(kTick);
}

// The lists report their selections while they are destroyed, which is after this object's members.
MainWindow::~MainWindow() { delete form_->views; }

void MainWindow::AddViews() {
  auto* general = new GenStatusDlg(console_.CanKillUser());
  connect(general, &GenStatusDlg::ViewUserClicked, this, [this] { SelectView(kSingleUser); });
  connect(general, &GenStatusDlg::ViewFileClicked, this, [this] { SelectView(kSingleFile); });
  connect(general, &GenStatusDlg::KillUserClicked, this,
          [this](const std::string& name) { console_.KillUser(name); });

  views_ = {general, new UserReportDlg, new FileReportDlg, new SingleUserDlg, new SingleFileDlg};
  const auto leadTo = [this](const ReportList* list, ViewId single) {
    if (list == nullptr) return;
    connect(list, &QTreeWidget::itemSelectionChanged, this, &MainWindow::UpdateControls);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, single] { SelectView(single); });
  };
  for (View* view : views_) {
    form_->views->addWidget(view);
    leadTo(view->userList(), kSingleUser);
    leadTo(view->fileList(), kSingleFile);
  }
}

void MainWindow::ConnectCommands() {
  const auto bind = [this](int command, QAction* action, QPushButton* button = nullptr) {
    connect(action, &QAction::triggered, this,
            [this, command] { MAINWNDPROC(this, WM_COMMAND, static_cast<uint16_t>(command)); });
    if (button != nullptr) connect(button, &QPushButton::clicked, action, &QAction::trigger);
  };
  bind(kMenuQuit, form_->quitAction, form_->quit);
  bind(kMenuShutdown, form_->shutdownAction, form_->shutdown);
  bind(kMenuRefreshTime, form_->refreshTimeAction);
  form_->shutdownAction->setEnabled(console_.CanShutDown());
  form_->shutdown->setEnabled(console_.CanShutDown());

  viewActions_ = {form_->generalStatusAction, form_->userReportAction, form_->fileReportAction,
                  form_->singleUserAction, form_->singleFileAction};
  const std::array<QPushButton*, kViewCount> buttons = {
      form_->showGeneralStatus, form_->showUserReport, form_->showFileReport};
  auto* group = new QActionGroup(this);
  for (int id = 0; id < kViewCount; ++id) {
    bind(kMenuFirstView + id, group->addAction(viewActions_[id]), buttons[id]);
  }
  connect(form_->view, &QPushButton::clicked, this,
          [this] { SelectView(currentView().userList() != nullptr ? kSingleUser : kSingleFile); });
}

QAction* MainWindow::Accelerator(const QKeyEvent& key) const {
  const std::pair<QKeyCombination, QAction*> accelerators[] = {
      {Qt::CTRL | Qt::Key_R, form_->refreshTimeAction},
      {Qt::ALT | Qt::Key_F, form_->fileReportAction},
      {Qt::ALT | Qt::Key_G, form_->generalStatusAction},
      {Qt::ALT | Qt::Key_Q, form_->quitAction},
      {Qt::ALT | Qt::Key_S, form_->shutdownAction},
      {Qt::ALT | Qt::Key_U, form_->userReportAction},
  };
  for (const auto& [keys, action] : accelerators) {
    if (keys == key.keyCombination()) return action;
  }
  return nullptr;
}

bool MainWindow::event(QEvent* event) {
  switch (event->type()) {
    // The accelerators are also mnemonics, Alt+F twice over. As shortcuts they would be ambiguous.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      if (QAction* action = Accelerator(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        if (event->type() == QEvent::KeyPress && action->isEnabled()) action->trigger();
        return true;
      }
      break;
    case QEvent::WindowStateChange:
      MAINWNDPROC(this, WM_SIZE, isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
      break;
    case QEvent::Close:
      MAINWNDPROC(this, WM_CLOSE, 0);
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

void MainWindow::OnCommand(uint16_t command) {
  if (command == kMenuQuit) {
    Stop();
  } else if (command == kMenuShutdown) {
    refresh_.mode = RefreshSettings::kStopped;
    console_.TerminateLockMgr();
    Stop();
  } else if (command == kMenuRefreshTime) {
    RefreshDlg(refresh_, this).DoModal();
    countdown_ = std::min(countdown_, refresh_.seconds);
  } else if (command >= kMenuFirstView && command - kMenuFirstView < kViewCount) {
    SelectView(static_cast<ViewId>(command - kMenuFirstView));
  }
}

void MainWindow::OnTimer() {
  if (refresh_.mode != RefreshSettings::kTimed || minimised_ || --countdown_ > 0) return;
  countdown_ = refresh_.seconds;
  Refresh();
}

// The program ends with the hiding of its window.
void MainWindow::Stop() {
  refresh_.mode = RefreshSettings::kStopped;
  hide();
}

void MainWindow::SelectView(ViewId id) {
  if (id == view_) {
    if (refresh_.mode == RefreshSettings::kOnButton) Refresh();
    return;
  }
  if (id == kSingleUser || id == kSingleFile) {
    const bool user = id == kSingleUser;
    const auto selected = SelectionOf(user ? currentView().userList() : currentView().fileList());
    if (!selected) return;
    (user ? subjects_.user : subjects_.file) = *selected;
  }
  view_ = id;
  form_->views->setCurrentWidget(views_[id]);
  Refresh();
}

void MainWindow::Refresh() {
  if (view_ == kSingleUser) {
    RefreshSingleUser();
  } else if (view_ == kSingleFile) {
    RefreshSingleFile();
  } else {
    RefreshGeneral();
  }
}

// A query that fails has left the last tables, and those are drawn.
void MainWindow::RefreshGeneral() {
  console_.QueryGeneralStatus();
  RefreshView();
}

void MainWindow::RefreshSingleUser() {
  console_.QuerySingleUser(subjects_.user);
  RefreshView();
}

void MainWindow::RefreshSingleFile() {
  console_.QuerySingleFile(subjects_.file);
  RefreshView();
}

void MainWindow::RefreshView() {
  currentView().Draw(console_.tables(), subjects_);
  UpdateControls();
  setWindowTitle(
      ui::ToQt(os::Format(ui::LoadString(kStringTitleFormat).c_str(),
                          ui::LoadString(kStringCaption).c_str(), console_.lockMgrName().c_str())));
}

void MainWindow::UpdateControls() {
  const bool hasUser = SelectionOf(currentView().userList()).has_value();
  const bool hasFile = SelectionOf(currentView().fileList()).has_value();
  viewActions_[view_]->setChecked(true);
  viewActions_[kSingleUser]->setEnabled(hasUser || view_ == kSingleUser);
  viewActions_[kSingleFile]->setEnabled(hasFile || view_ == kSingleFile);

  form_->view->setVisible(view_ != kGeneralStatus);
  form_->view->setText(currentView().userList() != nullptr ? "View User" : "View File");
  form_->view->setEnabled(hasUser || hasFile);
}

}  // namespace tarnel::lockview
