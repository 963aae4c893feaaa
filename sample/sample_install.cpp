// sample-install: fills an empty TARNEL_ROOT with a small installation, and lists its document
// classes. An existing installation is only listed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QLoggingCategory>

#include "lib/lmr/lmrdoccl.h"
#include "lib/vlx/vlxfile.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/os/wildcard.h"
#include "platform/rdm/rdm.h"
#include "sample/installation.h"

namespace tarnel::sample {
namespace {

constexpr struct {
  const char* what;
  ResultCode (*run)(Installation&);
} kSteps[] = {
    {"write the data files", WriteDataFiles},
    {"write the INI files", WriteProfiles},
    {"add the queues", AddQueues},
    {"add the document classes", AddClasses},
    {"add the index setups", AddIndexSetups},
    {"add the full-text setup", AddFullTextSetup},
    {"add the batch", AddWaitingBatch},
};

// Held while a run works, and not empty from the start of an installation until it is complete. So
// runs take turns, and what an interrupted one left is made anew.
constexpr std::string_view kUnfinishedMark = "C:\\TARNEL\\SAMPLE.NEW";

bool Succeeded(ResultCode result, const char* what) {
  if (result != kOk) {
    std::fprintf(stderr, "sample-install: cannot %s in %s (error 0x%08X)\n", what,
                 os::RootDirectory().c_str(), result);
  }
  return result == kOk;
}

bool Succeeded(os::Error error, const char* what) {
  return Succeeded(VlxFileExceptionCode(error), what);
}

bool Login(LmrDatabase& database) {
  database.SetDirectory(kDatabaseDirectory);
  // The lock manager admits a name only once, and two runs may list at the same time.
  database.SetUserName(os::Format("SI%06X", static_cast<unsigned>(::getpid())));
  return Succeeded(database.Login(), "open the database");
}

bool Fill(const VlxEnvironment& environment) {
  LmrDatabase database(&environment);
  const RdmStatus created = RdmCreateDatabase(kDatabaseDirectory);
  if (!Succeeded(created == kRdmOk ? kOk : LmrFoldStatus(created), "create the database") ||
      !Login(database)) {
    return false;
  }

  // Only for its fonts, which need no screen.
  ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  QLoggingCategory::setFilterRules("default.warning=false");  // About the desktop that it lacks.
  int argc = 0;
  const QGuiApplication fonts(argc, nullptr);

  Installation installation{environment, database};
  return std::ranges::all_of(
      kSteps, [&](const auto& step) { return Succeeded(step.run(installation), step.what); });
}

// Whether the database directory could be read, which is reported otherwise; `found` tells whether
// it holds anything. A database that has lost files is somebody's too, and not ours to replace.
bool LookForDatabase(bool& found) {
  std::vector<std::string> names;
  const os::Error error =
      os::FindFiles(os::JoinPath(kDatabaseDirectory, "*.*"), os::kFindDirectories, names);
  found = !names.empty();
  return Succeeded(error, "read the database directory");
}

// Waits for another run that holds the mark.
os::Error Hold(os::File& mark) {
  constexpr os::Milliseconds kPause{100};
  for (;; os::Sleep(kPause)) {
    const os::Error error = mark.Open(kUnfinishedMark, os::Access::kWrite, os::Share::kExclusive,
                                      os::Disposition::kOpenOrCreate);
    if (error != os::Error::kSharingViolation) return error;
  }
}

bool InstallIfMissing(const VlxEnvironment& environment) {
  bool found = false;
  if (!LookForDatabase(found)) return false;
  if (found && !os::Exists(kUnfinishedMark)) return true;
  os::File mark;
  if (!Succeeded(os::MakeDirectories(kProductDirectory), "make the product directory") ||
      !Succeeded(Hold(mark), "write")) {
    return false;
  }
  if (mark.LengthAtOpen() != 0) VlxDeleteTree(kDatabaseDirectory);
  if (!LookForDatabase(found)) return false;
  if (!found) {
    const os::Error noted = mark.Write(os::TextBytes("sample-install has not finished.\r\n"));
    if (!Succeeded(noted, "write") || !Fill(environment)) return false;
  }
  if (!Succeeded(mark.SetLength(0), "finish")) return false;
  mark.Close();
  os::Remove(kUnfinishedMark);  // Fails when another run holds it by now; that one removes it.
  return true;
}

ResultCode PrintClasses(LmrDatabase& database) {
  LmrDocClass classes;
  TARNEL_TRY(classes.Open(database, kOpenReadOnly));
  const LmrCloseGuard guard(classes);
  return LmrForEach(classes, [&] {
    std::printf("%08X %s\n", static_cast<unsigned>(classes.record.id),
                classes.record.name.str().c_str());
    return kOk;
  });
}

bool Run() {
  VlxEnvironment environment;
  environment.directory = kProductDirectory;
  environment.module = "sample-install";
  LmrDatabase database(&environment);
  return InstallIfMissing(environment) && Login(database) &&
         Succeeded(PrintClasses(database), "list the document classes");
}

}  // namespace
}  // namespace tarnel::sample

int main(int argc, char** /*argv*/) {
  if (argc > 1) {
    std::fputs("usage: [TARNEL_ROOT=DIRECTORY] sample-install\n", stderr);
    return 2;
  }
  return tarnel::sample::Run() ? 0 : 1;
}
