/*
 * Carries a setup program from its command line to the code that it posts to its host. Connect
 * gets the user id, the class and the database, on which the class name and the check for batches
 * depend. SetStartStatus then notes whether a setup was there, and the dictionary proposal,
 * OnSetupStored and ConfirmExit go by its flags. PostCompletion and LogoutDatabase suit an early
 * end too: the first reads the command line for itself, and the second does nothing without a
 * database object.
 */
#include "lib/zoner/zoner.h"

#include <utility>

#include "lib/ocrmodel/admtpl.h"
#include "lib/ocrmodel/dialogs/language_dlg.h"
#include "lib/vlx/report.h"
#include "lib/vlx/text.h"
#include "lib/vlx/vlxcmdln.h"
#include "lib/zoner/shared_strings.h"
#include "platform/os/path.h"
#include "platform/os/posted_message.h"
#include "platform/os/text.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {
namespace {

constexpr size_t kMaxUserIdLength = 49;
constexpr uint16_t kProgramInstance = 1;
constexpr std::string_view kProductDictionary = "ocrdict.txt";

// The build gives the four numbers of the version.
std::string ReadExeVersion() {
  constexpr uint32_t kNumbers[] = {TARNEL_VERSION_NUMBERS};
  // Each argument packs two numbers, the first in the upper 16 bits: 2 and 5 give 0x00020005.
  return VlxFormatVersion(kNumbers[0] << 16 | kNumbers[1], kNumbers[2] << 16 | kNumbers[3],
                          VersionForm::kLong);
}

}  // namespace

// Members are initialised in the order of their declaration, and the order matters here: both
// string tables must exist before the profile, which loads its key names from them.
CZonerAppBase::CZonerAppBase(const ProgramIdentity& identity, std::string commandLine)
    : identity_(identity),
      sharedStrings_(SharedStrings()),
      strings_(identity.strings),
      commandLine_(std::move(commandLine)),
      profile_(ProgramProfile::ReadProfile(identity.profileSection)) {
  // The notifier already holds a reference to this environment, so it sees the values that are
  // filled in here and the user id that follows later.
  environment_.directory = profile_.ProductDirectory();
  environment_.version = ReadExeVersion();
  environment_.module = ui::LoadString(identity.title);
}

void CZonerAppBase::WriteProfile() {
  if (profile_.Write() != os::Error::kNone) notifier_.ReportError(kErrWriteProfile);
}

bool CZonerAppBase::Connect() {
  // Stops at the first step that fails. The login comes last because it uses the user id.
  return ReadUserId() && ParseCommandLine() && LoginDatabase() == kOk;
}

bool CZonerAppBase::ReadUserId() {
  userId_ = VlxGetUserId(kMaxUserIdLength).value_or("");
  // An id that cannot be read and an empty one are treated alike. The test must come before the
  // digit is added, since after that the id is never empty.
  if (userId_.empty()) {
    ShowNotice(notifier_.Text(kErrNoWorkstationId), os::BoxIcon::kStop);
    return false;
  }
  userId_ += identity_.userIdDigit;
  environment_.userId = userId_;
  return true;
}

bool CZonerAppBase::ParseCommandLine() {
  VlxCommandLine switches(&environment_);
  // Set before the parse, so that a line that fails in it also counts as read and PostCompletion
  // does not log it again.
  commandLineRead_ = true;
  if (switches.Parse(commandLine_) != kOk) return false;
  // Zero stands for a missing class switch, so no class can have that id.
  if (switches.docClassId == 0) {
    ShowNotice(notifier_.Text(kErrNoClassSwitch), os::BoxIcon::kStop);
    return false;
  }
  docClassId_ = static_cast<int32_t>(switches.docClassId);
  modeSwitches_ = os::ToLower(switches.passThrough);
  return true;
}

ResultCode CZonerAppBase::LoginDatabase() {
  const ui::WaitCursor wait;
  // Stored before the login is tried, so that LogoutDatabase also cleans up after a failed one.
  database_ = std::make_unique<LmrDatabase>(&environment_);
  database_->SetUserName(userId_);
  database_->SetInstance(kProgramInstance);
  database_->SetDirectory(profile_.DatabaseDirectory());
  const ResultCode result = database_->Login();
  if (result != kOk) {
    // The user sees the database's own message; the log gets both.
    VlxError error = database_->GetError();
    VlxReportError(error, kErrDatabaseLogin,
                   notifier_.Text(kErrDatabaseLogin) + ' ' + error.message.str());
  }
  return result;
}

bool CZonerAppBase::ReadDocClassName() {
  std::string name;
  if (CAdminTemplate(&environment_).GetDocClassName(database(), docClassId_, name) != kOk) {
    // Undoes the signed cast of ParseCommandLine for display: an id kept as -1 is shown as
    // 4294967295.
    ReportStartUpFailure(kErrClassName, std::to_string(static_cast<uint32_t>(docClassId_)));
    return false;
  }
  SetDocClassName(std::move(name));
  return true;
}

void CZonerAppBase::SetStartStatus(bool setupExists) {
  status = setupExists ? HOSTCODE_EXISTING : HOSTCODE_NOT_ADDED;
  // Both flags start out equal, but only requiredInfoMissing is cleared by a later save. The other
  // keeps telling for the whole run how it began.
  nothingStoredAtStart = requiredInfoMissing = !setupExists;
}

bool CZonerAppBase::ReadMode() {
  const std::optional<RunMode> named = ModeOf(modeSwitches_);
  // An unknown letter also leaves MODE_NONE, so only the return value tells it from a missing one.
  mode = named.value_or(MODE_NONE);
  if (!named) {
    ShowNotice(notifier_.Text(kMsgValidModes));
    notifier_.ReportError(kErrUnknownMode, notifier_.Text(kErrUnknownMode, modeSwitches_));
  }
  return named.has_value();
}

void CZonerAppBase::ReportStartUpFailure(ResultCode reason, std::string_view insert,
                                         SourceLine where) {
  // The box goes out under the general start-up code, with the reason as its text. Passing `where`
  // on makes the report name the caller's line and not this one.
  notifier_.ReportError(kErrStartUp, notifier_.Text(reason, insert), where);
}

bool CZonerAppBase::BatchesBlockChange() {
  const ui::WaitCursor wait;
  const ResultCode answer =
      CAdminTemplate(&environment_).WarnIfBatchesExist(database(), docClassId_);
  // Only a clear No lets the change go ahead. A check that fails blocks it just as a Yes does,
  // after a notice of its own.
  if (answer == kAnswerNo) return false;
  if (answer != kAnswerYes) ShowNotice(notifier_.Text(kMsgBatchCheckFailed));
  ShowNotice(notifier_.Text(kMsgBatchesBlockChange, docClassName_));
  return true;
}

bool CZonerAppBase::EditLanguage(OcrHeaderSettings& setup, QWidget* parent) {
  CLanguageDlg dialog(setup.m_language, setup.m_country, &environment_, parent);
  dialog.DoModal();
  // The dialog's flags decide, not the result of DoModal. Language and country are taken over
  // separately, so changing one leaves the other's default unmarked.
  if (dialog.m_languageChanged) {
    setup.m_language = dialog.m_language;
    profile_.SetLanguageDefault(LanguageName(setup.m_language));
  }
  if (dialog.m_countryChanged) {
    setup.m_country = dialog.m_country;
    profile_.SetCountryDefault(CountryName(setup.m_country));
  }
  return dialog.m_languageChanged || dialog.m_countryChanged;
}

std::string CZonerAppBase::ProposedDictionary(const OcrHeaderSettings& setup) const {
  // An existing setup without a dictionary stays without one; only a new setup is offered the
  // product's.
  if (!setup.m_dictionary.empty() || !nothingStoredAtStart) return setup.m_dictionary;
  const std::string path = os::JoinPath(profile_.ProductDirectory(), kProductDictionary);
  return CAdminTemplate::CheckFile(path) == 0 ? path : std::string();
}

bool CZonerAppBase::IsProposedDictionary(std::string_view path) const {
  return nothingStoredAtStart && path.find(kProductDictionary) != std::string_view::npos;
}

void CZonerAppBase::OnSetupStored() {
  // An existing setup keeps HOSTCODE_EXISTING however often it is stored; only a new one turns
  // into HOSTCODE_SAVED.
  if (!nothingStoredAtStart) return;
  requiredInfoMissing = false;
  status = HOSTCODE_SAVED;
}

bool CZonerAppBase::ConfirmExit() {
  if (requiredInfoMissing) {
    // OK lets the window close without writing the profile, so defaults chosen in this run are
    // dropped. Any other answer keeps the program open.
    return os::ShowMessageBox({.text = ui::LoadString(identity_.requiredInfoQuestion),
                               .icon = os::BoxIcon::kQuestion,
                               .buttons = os::BoxButtons::kOkCancel}) == os::BoxAnswer::kOk;
  }
  WriteProfile();
  // A failed write has been reported by now and does not hold up the exit.
  return true;
}

void CZonerAppBase::PostCompletion(HostCode code) {
  // The flag is set before anything is posted, so a first call that finds no host window also uses
  // up the one chance.
  if (std::exchange(hostNotified_, true)) return;
  // The start-up may have ended before it read the command line. One switch at a time, since the
  // host also waits for the code when a bad one stands before its own. A bad command line is
  // logged once: by the start-up if it read it, else here at its first bad switch.
  VlxCommandLine switches(&environment_);
  switches.ParseEach(commandLine_, commandLineRead_ ? Logging::kOff : Logging::kOn);
  // Zero means that the command line names no window to tell.
  if (switches.hostWindow == 0) return;
  os::PostMessage(switches.hostWindow, {.message = switches.hostMessage, .longParam = code});
}

void CZonerAppBase::LogoutDatabase() {
  if (!database_) return;
  const ui::WaitCursor wait;
  database_->Logout();
  database_.reset();
}

}  // namespace tarnel
