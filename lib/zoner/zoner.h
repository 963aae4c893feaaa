// What the application objects of the two setup programs have in common.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "lib/lmr/lmrdb.h"
#include "lib/ocrmodel/ocrgtpl.h"
#include "lib/zoner/host_protocol.h"
#include "lib/zoner/notifier.h"
#include "lib/zoner/program_profile.h"
#include "platform/ui/application.h"
#include "platform/ui/string_table.h"

namespace tarnel {

// What tells one setup program from the other.
struct ProgramIdentity {
  std::span<const ui::StringEntry> strings;
  ui::StringId title;
  ui::StringId requiredInfoQuestion;  // Asked before a new setup is left incomplete.
  std::string_view profileSection;
  char userIdDigit;  // Follows the workstation's id, so that both programs can log in at once.
};

// Offers the steps of start-up and close; each program puts them in its own order. A step that
// fails has told the user.
class CZonerAppBase : public ui::Application {
 public:
  // The close path: every wish to end the program leads here, and may come to nothing.
  virtual void OnAppExit() = 0;

  const VlxEnvironment& environment() const { return environment_; }
  const Notifier& notifier() const { return notifier_; }
  ProgramProfile& profile() { return profile_; }
  LmrDatabase* database() const { return database_.get(); }  // Null before and after its time.
  int32_t docClassId() const { return docClassId_; }
  const std::string& GetDocClassName() const { return docClassName_; }

  // Whether batches of the class exist, so that its setup must stay as it is. Says so when they do.
  bool BatchesBlockChange();

  // Runs the Language dialog, and gives what was chosen to the setup and the profile's defaults.
  // Answers whether anything changed.
  bool EditLanguage(OcrHeaderSettings& setup, QWidget* parent);

  // The setup's dictionary or, for a new setup without one, the product's if that is installed.
  std::string ProposedDictionary(const OcrHeaderSettings& setup) const;

  // Whether `path` is only that proposal, and so no change by the user.
  bool IsProposedDictionary(std::string_view path) const;

  // Records that something of the setup has been stored.
  void OnSetupStored();

  HostCode status = HOSTCODE_NONE;
  RunMode mode = MODE_NONE;
  bool nothingStoredAtStart = true;
  bool requiredInfoMissing = true;
  bool setupChanged = false;  // The form holds something that is not stored.

 protected:
  // Reads the program's version and its profile.
  CZonerAppBase(const ProgramIdentity& identity, std::string commandLine);

  // Reads the workstation's user id and the command line, and logs in. The database object exists
  // from the attempt to log in on, also when that fails.
  bool Connect();

  bool ReadDocClassName();

  // Sets the status and the flags by whether the class has a setup of this program's kind.
  void SetStartStatus(bool setupExists);

  // Sets `mode` from the command line; false for an unknown letter.
  bool ReadMode();

  // Reports that the start-up has failed, with the message file's text for `reason`.
  void ReportStartUpFailure(ResultCode reason, std::string_view insert = {},
                            SourceLine where = SourceLine::Here());

  // The last step before the main window closes. An incomplete setup needs the user's consent;
  // otherwise the profile is written.
  bool ConfirmExit();

  // Posts the code to the window that the command line names, if any. Only the first call counts.
  void PostCompletion(HostCode code);
  bool hostNotified() const { return hostNotified_; }

  // Logs out and deletes the database object, if there is one.
  void LogoutDatabase();

 private:
  void WriteProfile();
  void SetDocClassName(std::string name) { docClassName_ = std::move(name); }
  bool ReadUserId();
  bool ParseCommandLine();
  ResultCode LoginDatabase();

  const ProgramIdentity identity_;
  const ui::StringTable sharedStrings_;
  const ui::StringTable strings_;
  const std::string commandLine_;
  ProgramProfile profile_;
  VlxEnvironment environment_;
  Notifier notifier_{environment_};

  std::string userId_;
  std::string modeSwitches_;
  int32_t docClassId_ = 0;
  std::string docClassName_;
  bool commandLineRead_ = false;
  bool hostNotified_ = false;
  std::unique_ptr<LmrDatabase> database_;
};

}  // namespace tarnel
