// The release setup program: its start, the way from form to form, and its end.
#pragma once

#include <optional>
#include <string>

#include "apps/vilinker/logon_form.h"
#include "apps/vilinker/session.h"
#include "apps/vilinker/settings_form.h"
#include "lib/vlx/vlxcmdln.h"
#include "platform/ui/application.h"

namespace tarnel::vilinker {

// Owns the session and both forms. The forms are empty until their step of the start is reached,
// so a run that fails early never builds them.
class CLinkerApp : public ui::Application {
 public:
  explicit CLinkerApp(std::string commandLine) : commandLine_(std::move(commandLine)) {}

 private:
  bool InitInstance() override { return TarnelInit() == kOk; }
  int ExitInstance() override;

  ResultCode TarnelInit();
  ResultCode ProessStateGet();
  ResultCode DocClassINIGet();
  ResultCode OpenDocClass();
  ResultCode OpenSettings();
  void ApplicationUnload();
  void StatusReturn();

  std::string commandLine_;
  Session session_;
  // Takes the address of the session's environment, so session_ must be declared first. The forms
  // come after it too, and are therefore destroyed before the session they use.
  VlxCommandLine switches_{&session_.environment};
  std::optional<frmLogon> logon_;
  std::optional<frmVisualInfo> settings_;
};

}  // namespace tarnel::vilinker
