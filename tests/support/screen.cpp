/*
 * Runs real programs on a private Xvfb display under openbox and drives their windows from
 * outside, through xdotool and xprop. Screen starts the server, then the environment that later
 * programs inherit, then the window manager, and turns a title into a Window. A Window holds
 * nothing but an id, so its queries ask the X server anew. HostedProgram starts a built program
 * with the handle of a host window and reads its completion code from the message posted there. A
 * wait for a window that runs out of time throws.
 */
#include "tests/support/screen.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/os/path.h"
#include "platform/os/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel::test {
namespace {

// Goes to the program as "-M:0401" and must come back as the number of the message it posts.
constexpr uint16_t kHostMessage = 0x0401;

// Without mouse bindings. With them the window manager takes every click first and passes it on,
// and on a busy machine it now and then loses one half of a double click.
constexpr std::string_view kOpenboxSettings = R"(<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse/>
</openbox_config>)";

// `what` is put together before the wait, so a title in it is read while the window still exists.
void Require(const std::function<bool()>& condition, const std::string& what) {
  if (!WaitUntil(condition)) throw std::runtime_error("waited in vain for " + what);
}

// The output, which is empty when the tool fails: windows may vanish at any moment.
std::string Ask(std::vector<std::string> command) {
  // The second "sh" becomes $0, which leaves exactly the command in "$@". Because of exec the exit
  // code is that of the tool.
  command.insert(command.begin(), {"sh", "-c", R"(exec "$@" 2>/dev/null)", "sh"});
  const ProgramResult result = RunProgram(command);
  return result.exitCode == 0 ? std::string(os::Trim(result.output)) : "";
}

// Unlike Ask, it throws on failure. After the insertion arguments[1] is the subcommand, such as
// "key".
void Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  if (RunProgram(arguments).exitCode != 0) throw std::runtime_error("xdotool " + arguments[1]);
}

// The windows that the window manager has taken on, the uppermost first, by their decimal ids.
std::vector<std::string> ManagedWindows() {
  const std::string list = Ask({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
  std::vector<std::string> ids;
  // The list names the lowest window first, so each id goes in at the front. "0x1400003,
  // 0x1600007" becomes "23068679", "20971523". The ids are decimal because that is how xdotool
  // prints them, and they are compared as text.
  for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 1)) {
    ids.insert(ids.begin(), std::to_string(std::stoul(list.substr(at), nullptr, 16)));
  }
  return ids;
}

}  // namespace

void Window::Activate() const {
  Require(
      [&] {
        // A request to activate may take effect late or get lost, so it is repeated in each round,
        // and only the focus itself counts as success.
        if (Ask({"xdotool", "getwindowfocus"}) == id_) return true;
        Ask({"xdotool", "windowactivate", id_});
        return false;
      },
      "the focus in " + Title());
}

void Window::Keys(std::string_view keys) const {
  Activate();
  std::vector<std::string> arguments{"key"};
  for (const std::string_view key : os::Split(keys, ' ')) arguments.emplace_back(key);
  Xdotool(arguments);
}

void Window::Type(const std::string& text) const {
  Activate();
  // The "--" lets a text begin with a dash without being taken for an option.
  Xdotool({"type", "--", text});
}

// Moves the pointer and carries out `then` in one xdotool call. With an empty `then` it only
// moves.
void Window::Mouse(Point at, std::vector<std::string> then) const {
  then.insert(then.begin(),
              {"mousemove", "--window", id_, std::to_string(at.x), std::to_string(at.y)});
  Xdotool(then);
}

void Window::Click(Point at) const {
  Activate();
  Mouse(at, {"click", "1"});
}

void Window::DoubleClick(Point at) const {
  Activate();
  // One call makes both clicks, 1 ms apart, so that the start of a second process cannot stretch
  // the interval beyond a double click.
  Mouse(at, {"click", "--repeat", "2", "--delay", "1", "1"});
}

void Window::Drag(Point from, Point to) const {
  Activate();
  Mouse(from, {"mousedown", "1"});
  // The stop halfway gives the program a movement with the button held down: from (10, 10) to (50,
  // 30) it is at (30, 20).
  Mouse({(from.x + to.x) / 2, (from.y + to.y) / 2}, {});
  Mouse(to, {"mouseup", "1"});
}

// Works through the A-F4 binding in kOpenboxSettings.
void Window::Close() const { Keys("alt+F4"); }

std::string Window::Title() const { return Ask({"xdotool", "getwindowname", id_}); }

Size Window::ClientSize() const {
  const std::string geometry = Ask({"xdotool", "getwindowgeometry", "--shell", id_});
  const auto value = [&](const std::string& key) {
    // The tool prints lines such as "WIDTH=640", and stoi stops at the line's end.
    return std::stoi(geometry.substr(geometry.find(key) + key.size()));
  };
  return {value("WIDTH="), value("HEIGHT=")};
}

bool Window::IsOpen() const { return std::ranges::count(ManagedWindows(), id_) != 0; }

void Window::WaitUntilClosed() const {
  Require([&] { return !IsOpen(); }, "the end of " + Title());
}

void Window::Dismiss(std::string_view keys) const {
  Keys(keys);
  WaitUntilClosed();
}

Screen::Screen()
    : server_(Process::Start({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen",
                              "0", os::Format("%dx%dx24", kSize.width, kSize.height)})) {
  // With -displayfd the server picks a free display and writes its number once it is ready. The
  // line break shows that the number is complete: "99\n" makes DISPLAY ":99".
  Require([&] { return server_.Output().ends_with('\n'); }, "Xvfb");

  const std::string home = os::RootDirectory();
  const std::pair<const char*, std::optional<std::string>> variables[] = {
      {"DISPLAY", ":" + std::string(os::Trim(server_.Output()))},
      {"QT_QPA_PLATFORM", "xcb"},
      // Nothing of the developer's desktop changes the windows, or is changed by them.
      {"XDG_CONFIG_HOME", home},
      {"XDG_CACHE_HOME", home},
      {"XDG_RUNTIME_DIR", home},
      {"XDG_CURRENT_DESKTOP", std::nullopt},
      {"DESKTOP_SESSION", std::nullopt},
      {"SESSION_MANAGER", std::nullopt},
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
      {"QT_QPA_PLATFORMTHEME", std::nullopt},
      {"QT_STYLE_OVERRIDE", std::nullopt},
      {"QT_SCALE_FACTOR", std::nullopt},
      {"QT_IM_MODULE", std::nullopt},
  };
  for (const auto& [name, value] : variables) {
    environment_.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }

  // Must come after the environment and before openbox starts, which looks for this file below
  // XDG_CONFIG_HOME.
  PutFile(home + "/openbox/rc.xml", kOpenboxSettings);
  // It misses a window that is mapped while it starts up; this command runs once it is through.
  windowManager_.emplace(Process::Start({"openbox", "--sm-disable", "--startup", "echo ready"}));
  Require([&] { return windowManager_->Output().find("ready") != std::string::npos; }, "openbox");
}

Screen::~Screen() {
  // The window manager is a client of the server, so it goes first.
  windowManager_.reset();
  server_.Signal(SIGTERM);  // So that it removes its socket.
  server_.Wait();
}

// No window has an empty id, so this excludes none.
Window Screen::WaitFor(std::string_view title) const { return Await(title, {}); }

Window Screen::WaitFor(std::string_view title, const Window& otherThan) const {
  return Await(title, otherThan.id_);
}

Window Screen::Await(std::string_view title, std::string_view excludedId) const {
  std::string found;
  const bool shown = WaitUntil([&] {
    for (const std::string& id : ManagedWindows()) {
      // The uppermost window comes first, and a match is not replaced by one further down.
      if (found.empty() && id != excludedId && Window(id).Title() == title) found = id;
    }
    return !found.empty();
  });
  if (!shown) {
    throw std::runtime_error("no window \"" + std::string(title) + "\" among " +
                             testing::PrintToString(Titles()));
  }
  return Window(found);
}

std::vector<std::string> Screen::Titles() const {
  std::vector<std::string> titles;
  for (const std::string& id : ManagedWindows()) titles.push_back(Window(id).Title());
  return titles;
}

HostedProgram::HostedProgram(std::string_view name, std::vector<std::string> arguments)
    : process_(Start(name, std::move(arguments))) {}

Process HostedProgram::Start(std::string_view name, std::vector<std::string> arguments) {
  // Runs while process_ is being initialized, which works because host_ is declared before it.
  if (host_.Create() != os::Error::kNone) throw std::runtime_error("no host window");
  arguments.insert(arguments.begin(), BuildPath("bin/" + std::string(name)));
  arguments.push_back(os::Format("-W:%04X", host_.handle()));
  arguments.push_back(os::Format("-M:%04X", kHostMessage));
  return Process::Start(arguments);
}

std::optional<int32_t> HostedProgram::WaitForCode() {
  EXPECT_EQ(process_.Wait(), 0);
  // Read only after the program has ended, when it can post nothing more.
  const std::optional<os::PostedMessage> posted = host_.Receive();
  if (!posted) {
    ADD_FAILURE() << "nothing was posted";
    return std::nullopt;
  }
  // These checks don't end the function, so the code is returned even when one of them fails.
  EXPECT_EQ(posted->message, kHostMessage);
  EXPECT_EQ(posted->wordParam, 0);
  EXPECT_FALSE(host_.Receive().has_value()) << "a second message was posted";
  return posted->longParam;
}

}  // namespace tarnel::test
