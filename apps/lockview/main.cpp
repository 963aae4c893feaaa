// lockview: the lock manager's remote console.
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/lockview/console.h"
#include "apps/lockview/main_window.h"
#include "apps/lockview/resources.h"
#include "platform/ui/application.h"

namespace tarnel::lockview {
namespace {

class LockviewApp : public ui::Application {
 public:
  explicit LockviewApp(std::string commandLine) : commandLine_(std::move(commandLine)) {}

 private:
  bool InitInstance() override {
    if (!console_.Connect(ParseCommandLine(commandLine_))) return false;
    auto& window = window_.emplace(console_);
    SetMainWindow(&window);
    window.show();
    return true;
  }

  int ExitInstance() override {
    console_.LockMgrLogout();
    return window_ ? EXIT_SUCCESS : EXIT_FAILURE;
  }

  std::string commandLine_;
  Console console_;
  std::optional<lockview::MainWindow> window_;
};

}  // namespace
}  // namespace tarnel::lockview

int main(int argc, char** argv) {
  using namespace tarnel;
  const ui::StringTable strings(lockview::kStrings);
  const ui::Desktop desktop(ui::LoadString(lockview::kStringCaption));
  return lockview::LockviewApp(ui::CommandLine(argc, argv)).Run();
}
