// The files of the sample installation that lie outside the database.
#include <QDirIterator>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "sample/installation.h"

namespace tarnel::sample {
namespace {

// The product directory without its last character, the form in which the profiles get their path.
constexpr std::string_view kProductPath = kProductDirectory.substr(0, kProductDirectory.size() - 1);

// One row for each profile entry; a file or section with several entries is repeated in full.
constexpr struct {
  std::string_view file;
  std::string_view section;
  std::string_view key;
  std::string_view value;
} kSettings[] = {
    {"IXZONER.INI", "Tarnel", "Path", kProductPath},
    {"IXZONER.INI", "Ixzoner", "Country Default", "UNITED STATES"},
    {"IXZONER.INI", "Ixzoner", "Language Default", "ENGLISH - UNITED STATES"},
    {"FTZONER.INI", "Tarnel", "Path", kProductPath},
    {"FTZONER.INI", "Ftzoner", "Country Default", "UNITED STATES"},
    {"FTZONER.INI", "Ftzoner", "Language Default", "ENGLISH - UNITED STATES"},
    {"TRNREL.INI", "Tarnel", "Path", kProductPath},
    {"TRNADMIN.INI", "Tarnel", "VIServerType", "1"},
    {"WIN.INI", "intl", "sDecimal", "."},
    {"WIN.INI", "intl", "sThousand", ","},
};

// An existing file is success and stays as it is, so running the setup again keeps changes made to
// it. The parent directories are made only when there is something to write.
os::Error WriteIfMissing(const std::string& path, const QByteArray& content) {
  if (os::Exists(path)) return os::Error::kNone;
  TARNEL_TRY(os::MakeDirectories(os::DirectoryPart(path)));
  return os::ReplaceFile(path, std::as_bytes(std::span(content)));
}

}  // namespace

ResultCode WriteDataFiles(Installation& /*installation*/) {
  const QDir data(":/data");  // Built into the program.
  for (QDirIterator files(data.path(), QDir::Files, QDirIterator::Subdirectories);
       files.hasNext();) {
    QFile file(files.next());
    file.open(QIODevice::ReadOnly);
    // The path below the resource root is kept: :/data/a/b.txt becomes a/b.txt under the product
    // directory, with its subdirectory made by WriteIfMissing.
    const std::string name = data.relativeFilePath(file.fileName()).toStdString();
    TARNEL_TRY(VlxFileExceptionCode(
        WriteIfMissing(os::JoinPath(kProductDirectory, name), file.readAll())));
  }
  return kOk;
}

ResultCode WriteProfiles(Installation& /*installation*/) {
  TARNEL_TRY(VlxFileExceptionCode(os::MakeDirectories(os::kWindowsDirectory)));
  for (const auto& [file, section, key, value] : kSettings) {
    // A value already present wins, which matters most for WIN.INI, where the user may have chosen
    // other separators. The profile is read anew for each row, so entries written by earlier rows
    // are seen.
    if (os::ReadProfile(file).Get(section, key)) continue;
    TARNEL_TRY(VlxFileExceptionCode(os::WriteProfileString(file, section, key, value)));
  }
  return kOk;
}

}  // namespace tarnel::sample
