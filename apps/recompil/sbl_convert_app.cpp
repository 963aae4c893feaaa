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
    dialog_.UpdateStatus(/*final=*/true,
                         "Abnormal Termination. Failed to create SBL Language Instance.",
                         /*failed=*/1, /*compiled=*/0);
    engineMissing_ = true;
    return false;
  }
  CompileAll(engine);
  sbl::ReleaseInstance(engine);
  dialog_.EnableClose();
  dialog_.UpdateStatus(/*final=*/true, "Conversion of Softbridge scripts is complete.", failed_,
                       compiled_);
  return true;
}

void CSblConvertApp::CompileAll(sbl::Instance engine) {
  const ui::WaitCursor busy;
  // Not through VlxFileFinder, which would take a "!" in the folder's path for a second pattern.
  for (const std::string& name : os::FindFiles(scriptDirectory_ + std::string(kPattern))) {
    if (IsTemplate(name)) continue;
    const std::string source = scriptDirectory_ + name;
    dialog_.UpdateStatus(/*final=*/false, source, failed_, compiled_);
    ++(CompileScript(engine, source) == sbl::Status::kOk ? compiled_ : failed_);
    dialog_.UpdateStatus(/*final=*/false, {}, failed_, compiled_);
  }
}

}  // namespace tarnel
