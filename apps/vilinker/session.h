// What the forms of one run share: the two controls, the run's state, and the error convention.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/zoner/host_protocol.h"
#include "platform/os/message_box.h"
#include "platform/release/errlog.h"
#include "platform/release/rsetup.h"

class QWidget;

namespace tarnel::vilinker {

inline constexpr std::string_view kTitle = "Tarnel Capture Release Setup for VisualInfo";
inline constexpr std::string_view kVersion = "2.3.00.00";

inline constexpr std::string_view kReleaseIni = "trnrel.ini";
inline constexpr std::string_view kIniProblem =
    "A problem occured while accessing an initialization file.";
inline constexpr std::string_view kDatabaseProblem = "Error updating the database.";
inline constexpr std::string_view kIniNotReplaced =
    "The database was updated, but a problem occurred while replacing the initialization file, "
    "which still holds the folder levels as they were.";

enum class ProcessingState : int16_t { kNone, kUpdate, kAdd, kDelete, kDeleteObsolete };

// The result of a procedure that has stopped and left nothing for its callers to tell the user.
inline constexpr ResultCode kEnded = 0xB0100;
inline constexpr ResultCode kErrRunTime = 0xB0101;

// Shows a box that tells the user why a procedure cannot go on, and returns kEnded.
ResultCode Refuse(std::string_view text);

// As Refuse, with the tab that holds `control` brought to the front first, so that the box stands
// over what it speaks of.
ResultCode RefuseOn(QWidget* control, std::string_view text);
void Inform(std::string_view text);
os::BoxAnswer Ask(std::string_view question, os::BoxButtons buttons = os::BoxButtons::kYesNo);

// What the user is told of a stored index class, workflow or workbasket that the library has lost.
std::string VanishedText(const char* subject, const std::string& name, const char* kind);

class Session {
 public:
  // Reads the product directory, so that even the first failure reaches its error log.
  Session();

  // Runs the body of a procedure. A failure that it returns or throws is logged, with its text and
  // under the name `procedure`, and is shown: as `boxText` if there is one. Returns kOk or kEnded.
  ResultCode Trap(std::string_view procedure, const std::function<ResultCode()>& body,
                  std::string_view boxText = {}, SourceLine where = SourceLine::Here());

  // A failure, for Trap, whose text comes from neither the control nor the message file.
  ResultCode Raise(std::string text);

  const VlxEnvironment environment;  // Its directory is empty when trnrel.ini names none.
  release::ZEPHRSetup RSetup1{environment};
  release::ZEPHErrLog ErrLog1{environment};

  ProcessingState state = ProcessingState::kNone;
  std::string classIni;
  HostCode outcome = HOSTCODE_NONE;
  bool noChanges = true;  // The settings form shows nothing that the user changed and did not save.

 private:
  std::string ErrorMEssageGet(ResultCode code);

  std::string raised_;
};

}  // namespace tarnel::vilinker
