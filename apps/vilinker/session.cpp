#include "apps/vilinker/session.h"

#include <exception>

#include <QTabWidget>

#include "lib/vlx/text.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"

namespace tarnel::vilinker {
namespace {

VlxEnvironment ReadEnvironment() {
  // Each setup program adds a digit of its own, so that all can be logged in from one workstation.
  constexpr char kProgramDigit = '6';
  std::string user = VlxGetUserId(LmrDatabase::kMaxUserName - 1).value_or("");
  if (user.empty()) user = "RELEASE";

  VlxEnvironment environment;
  environment.directory = os::GetProfileString(kReleaseIni, "Tarnel", "Path");
  environment.module = kTitle;
  environment.userId = user + kProgramDigit;
  environment.version = kVersion;
  return environment;
}

}  // namespace

ResultCode Refuse(std::string_view text) {
  os::ShowMessageBox({std::string(text), os::BoxIcon::kExclamation});
  return kEnded;
}

ResultCode RefuseOn(QWidget* control, std::string_view text) {
  // A tab's page lies in the tab control's stack of pages.
  for (QWidget* page = control; page != nullptr; page = page->parentWidget()) {
    QWidget* const stack = page->parentWidget();
    auto* const tabs =
        stack == nullptr ? nullptr : qobject_cast<QTabWidget*>(stack->parentWidget());
    if (tabs != nullptr && tabs->indexOf(page) >= 0) {
      tabs->setCurrentWidget(page);
      break;
    }
  }
  return Refuse(text);
}

void Inform(std::string_view text) {
  os::ShowMessageBox({std::string(text), os::BoxIcon::kInformation});
}

os::BoxAnswer Ask(std::string_view question, os::BoxButtons buttons) {
  return os::ShowMessageBox({std::string(question), os::BoxIcon::kQuestion, buttons});
}

std::string VanishedText(const char* subject, const std::string& name, const char* kind) {
  return os::Format(
      "%s (%s) was associated with this index class but no longer exists in VisualInfo.  "
      "Either select a new %s or restart Release Setup after adding the %s in VisualInfo.",
      subject, name.c_str(), kind, kind);
}

Session::Session() : environment(ReadEnvironment()) {}

ResultCode Session::Trap(std::string_view procedure, const std::function<ResultCode()>& body,
                         std::string_view boxText, SourceLine where) {
  ResultCode result = kOk;
  try {
    result = body();
  } catch (const std::exception& error) {
    result = Raise(error.what());
  }
  if (result == kOk || result == kEnded) return result;

  const std::string message = ErrorMEssageGet(result);
  ErrLog1.Record(result, message, where);
  ErrLog1.Record(result, procedure, where);
  os::ShowMessageBox({boxText.empty() ? message : std::string(boxText), os::BoxIcon::kStop});
  return kEnded;
}

ResultCode Session::Raise(std::string text) {
  raised_ = std::move(text);
  return kErrRunTime;
}

std::string Session::ErrorMEssageGet(ResultCode code) {
  std::string text;
  if (code == kErrRunTime) {
    text = raised_;
  } else if (code == RSetup1.ExtRc()) {
    text = RSetup1.GetErrorString();
  } else if (const ResultCode lookup = ErrLog1.Lookup(code, text); lookup != kOk) {
    ErrLog1.Record(lookup, "vilinker.Bas:ErrorMEssageGet");
  }
  return "The following error occurred: " + (text.empty() ? os::Format("0x%08X", code) : text);
}

}  // namespace tarnel::vilinker
