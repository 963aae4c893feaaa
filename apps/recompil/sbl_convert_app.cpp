#include "apps/recompil/sbl_convert_app.h"

#include <algorithm>
#include <array>

#include <QDir>
#include <QStandardPaths>

#include "apps/recompil/compile_script.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/os/wildcard.h"
#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"

namespace tarnel {
namespace {

constexpr std::string_view kSubdirectory = "Recompil";
constexpr std::string_view kPattern = "*.SBL";
constexpr int16_t kWholeFolder = 0;  // The line of an error that no line of a script has.

// New scripts are made from these; they do not compile as they stand.
constexpr std::array<std::string_view, 9> kTemplates = {
    "TMPLDATE.SBL", "TMPLINIT.SBL", "TMPLDOUB.SBL", "TMPLINTE.SBL", "TMPLREAL.SBL",
    "TMPLSMAL.SBL", "TMPLTIME.SBL", "TMPLVARC.SBL", "TMPLDECI.SBL"};

bool IsTemplate(std::string_view name) {
  return std::ranges::any_of(kTemplates, [&](auto known) { return os::EqualsNoCase(name, known); });
}

// With a separator at its end; in drive form when it lies below a drive.
std::string ScriptDirectory(std::string_view startedAs) {
  QString program = ui::ToQt(startedAs);
  if (!program.contains('/')) program = QStandardPaths::findExecutable(program);
  if (program.isEmpty()) program = ui::ToQt(os::ProgramFile());
  const QString folder = QFileInfo(program).dir().absoluteFilePath(ui::ToQt(kSubdirectory));
  const std::string directory = os::DrivePath(ui::FromQt(QDir::cleanPath(folder)));
  return directory + (os::HasDrive(directory) ? '\\' : '/');
}

}  // namespace

CSblConvertApp::CSblConvertApp(std::string_view startedAs)
    : scriptDirectory_(ScriptDirectory(startedAs)) {}

bool CSblConvertApp::InitInstance() {
  dialog_.Create();
  SetMainWindow(&dialog_);
  dialog_.ShowCentred();

  sbl::Instance engine = 0;
  if (sbl::CreateInstance(engine) != sbl::Status::kOk) {
    return EndAbnormally("Abnormal Termination. Failed to create SBL Language Instance.");
  }
  const bool listed = CompileAll(engine);
  sbl::ReleaseInstance(engine);
  if (!listed) return EndAbnormally("Abnormal Termination. Failed to read the script folder.");
  dialog_.EnableClose();
  dialog_.UpdateStatus(/*final=*/true, "Conversion of Softbridge scripts is complete.", failed_,
                       compiled_);
  return true;
}

bool CSblConvertApp::EndAbnormally(std::string_view text) {
  dialog_.UpdateStatus(/*final=*/true, text, /*failed=*/1, /*compiled=*/0);
  abnormal_ = true;
  return false;
}

bool CSblConvertApp::CompileAll(sbl::Instance engine) {
  const ui::WaitCursor busy;
  // Not through VlxFileFinder, which would take a "!" in the folder's path for a second pattern.
  std::vector<std::string> names;
  if (const os::Error error =
          os::FindFiles(scriptDirectory_ + std::string(kPattern), os::kFindFiles, names);
      error != os::Error::kNone) {
    // Told as the engine tells of a script that cannot be read.
    const std::string text =
        os::Format("The folder cannot be read (file error %d)", static_cast<int>(error));
    SBL_ERRORPROC(engine, kWholeFolder, scriptDirectory_.c_str(), text.c_str());
    return false;
  }
  for (const std::string& name : names) {
    if (IsTemplate(name)) continue;
    const std::string source = scriptDirectory_ + name;
    dialog_.UpdateStatus(/*final=*/false, source, failed_, compiled_);
    ++(CompileScript(engine, source) == sbl::Status::kOk ? compiled_ : failed_);
    dialog_.UpdateStatus(/*final=*/false, {}, failed_, compiled_);
  }
  return true;
}

}  // namespace tarnel
