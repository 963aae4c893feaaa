/*
 * Runs the program from its command line to the answer that its host waits for. TarnelInit finds
 * the state and the document class, opens the class in the database and shows the logon form,
 * which is given OpenSettings as the way on to the settings form. All steps share session_, whose
 * outcome is posted to the host window at the end. A step that fails ends the start.
 */
#include "apps/vilinker/vilinker.h"

#include "apps/vilinker/class_ini.h"
#include "platform/os/path.h"
#include "platform/os/posted_message.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel::vilinker {
namespace {

constexpr std::string_view kNotHosted =
    "This program must be accessed through the Tarnel Capture Administration application.";

// The first that the command line contains holds.
constexpr struct {
  // The order of the entries decides, not that of the command line: "-ADD -DELETE" deletes.
  std::string_view text;
  ProcessingState state;
} kStateSwitches[] = {{"-DELETE", ProcessingState::kDelete},
                      {"-ADD", ProcessingState::kAdd},
                      {"-UPDATE", ProcessingState::kUpdate},
                      {"-I", ProcessingState::kDeleteObsolete}};

}  // namespace

ResultCode CLinkerApp::TarnelInit() {
  return session_.Trap("vilinker.bas:TarnelInit", [this] {
    const ui::WaitCursor wait;
    // First of all, since even a run that fails owes its host an answer: a bad switch is passed
    // over, so that a host window behind it is still known.
    const bool wellFormed = switches_.ParseEach(commandLine_) == kOk;
    TARNEL_TRY(ProessStateGet());
    if (!wellFormed) return session_.Raise("The command line is not valid: " + commandLine_);
    if (switches_.docClassId == 0) {
      return session_.Raise("The command line names no document class (-C:).");
    }
    TARNEL_TRY(DocClassINIGet());
    TARNEL_TRY(OpenDocClass());

    logon_.emplace(session_, [this] { return OpenSettings(); });
    TARNEL_TRY(logon_->FormLoad());
    SetMainWindow(&*logon_);
    logon_->show();
    return kOk;
  });
}

ResultCode CLinkerApp::ProessStateGet() {
  return session_.Trap("vilinker.Bas:ProessStateGet", [this] {
    for (const auto& [text, state] : kStateSwitches) {
      if (commandLine_.find(text) == std::string::npos) continue;
      session_.state = state;
      return kOk;
    }
    session_.ErrLog1.Record(kErrBadSwitch, "No processing state found.");
    return Refuse(kNotHosted);
  });
}

ResultCode CLinkerApp::DocClassINIGet() {
  const auto formName = [this] {
    if (session_.environment.directory.empty()) {
      return session_.Raise("trnrel.ini names no [Tarnel] Path.");
    }
    session_.classIni = ClassIniPath(session_.environment.directory, switches_.docClassId);
    return kOk;
  };
  return session_.Trap("vilinker.bas:DocClassINIGet", formName, kIniProblem);
}

ResultCode CLinkerApp::OpenDocClass() {
  const VlxEnvironment& environment = session_.environment;
  // This step has no Trap of its own, so a failure here is logged under TarnelInit.
  TARNEL_TRY(session_.RSetup1.OpenDocClass(os::JoinPath(environment.directory, "DATABASE"),
                                           environment.userId,
                                           static_cast<LmrId>(switches_.docClassId)));
  std::optional<release::ReleaseSetup> stored;
  TARNEL_TRY(session_.RSetup1.LoadSetup(stored));
  // The setup is read only to see whether there is one. From here on, a user who cancels leaves
  // the host this answer; an earlier failure leaves it the session's starting value.
  session_.outcome = stored ? HOSTCODE_EXISTING : HOSTCODE_NOT_ADDED;
  return kOk;
}

// Runs from the callback given to the logon form, so that form is not destroyed here but in
// ApplicationUnload.
ResultCode CLinkerApp::OpenSettings() {
  settings_.emplace(session_);
  TARNEL_TRY(settings_->FormLoad());
  SetMainWindow(&*settings_);
  settings_->show();
  return kOk;
}

int CLinkerApp::ExitInstance() {
  // The class is closed before the host is told, and a failure to close it does not hold back the
  // answer.
  ApplicationUnload();
  StatusReturn();
  return 0;
}

void CLinkerApp::ApplicationUnload() {
  session_.Trap("vilinker.Bas:ApplicationUnload", [this] {
    session_.RSetup1.Logoff();
    // The forms refer to the session, so they go before its document class is closed.
    settings_.reset();
    logon_.reset();
    return session_.RSetup1.CloseDocClass();
  });
}

void CLinkerApp::StatusReturn() {
  session_.Trap("vilinker.Bas:StatusReturn", [this] {
    // Zero means that the command line named no host window, so there is nobody to answer.
    if (switches_.hostWindow != 0) {
      os::PostMessage(switches_.hostWindow, {switches_.hostMessage, 0, session_.outcome});
    }
    return kOk;
  });
}

}  // namespace tarnel::vilinker
