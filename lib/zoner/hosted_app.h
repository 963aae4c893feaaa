// For tests: a whole setup program in the test's own process, with its host and its profile.
#pragma once

#include <optional>
#include <string>

#include "lib/zoner/program_profile.h"
#include "platform/os/path.h"
#include "platform/os/posted_message.h"
#include "platform/os/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/widgets.h"

namespace tarnel::test {

// A base of a fixture, behind the one that gives the sandbox.
template <typename App>
class HostedApp {
 protected:
  HostedApp() {
    PutFile(ProfilePath(), "[Tarnel]\r\nPath=C:\\TARNEL\r\n");
    EXPECT_EQ(host_.Create(), os::Error::kNone);
  }

  static std::string ProfilePath() {
    return os::JoinPath(os::kWindowsDirectory, ProgramProfile::FileName());
  }

  // Answers whether the main window has opened.
  bool StartWith(const std::string& switches) {
    app.emplace(switches + os::Format(" -W:%X -M:401", host_.handle()));
    return app->InitInstance();
  }

  // Ends the run, and gives the code of the one message that the host must have received.
  int Exit() {
    app->ExitInstance();
    app.reset();
    const std::optional<os::PostedMessage> posted = host_.Receive();
    EXPECT_FALSE(host_.Receive());
    return posted ? posted->longParam : -1;
  }

  // Answers whether the Close button closed the window.
  bool Close() {
    Click(form(), "Close");
    return !form().isVisible();
  }

  QWidget& form() { return *app->MainWindow(); }

  std::optional<App> app;

 private:
  ScopedEnvironment workstation_{"VOREDORO", "WS07"};
  ScopedEnvironment fileDialogSettings_{"XDG_CONFIG_HOME", os::RootDirectory()};
  os::MessageWindow host_;
};

}  // namespace tarnel::test
