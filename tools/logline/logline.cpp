// logline: appends one message line, time-stamped on request, to a log file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace tarnel {
namespace {

// The process's exit code is the low byte.
enum Result {
  kOk = 0,
  kErrOpenMessageFile = 0x7FBD,
  kErrReadMessageFile = 0x7FBE,
  kErrCloseMessageFile = 0x7FBF,
  kErrOpenLog = 0x7FC0,
  kErrWriteLog = 0x7FC1,
  kErrCloseLog = 0x7FC2,
};

constexpr const char* kMessageFile = "trn_msg";
constexpr size_t kMaxMessageFileBytes = 255;
constexpr char kEndOfText = '\x1A';  // Ctrl-Z, which DOS editors put at the end of a text file

void PrintUsage() { std::fputs("Usage:  logline <logfile> <y,n> <msg> \n", stdout); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string TimeText(const char* format, const std::tm& time) {
  char text[32];
  return {text, std::strftime(text, sizeof text, format, &time)};
}

Result ReadMessageFile(std::string& message) {
  std::FILE* file = std::fopen(kMessageFile, "r");
  if (!file) return kErrOpenMessageFile;
  // The limit counts a CR LF as one byte.
  char bytes[2 * kMaxMessageFileBytes];
  const size_t count = std::fread(bytes, 1, sizeof bytes, file);
  const bool closed = std::fclose(file) == 0;
  if (count == 0) return kErrReadMessageFile;

  message.assign(bytes, count);
  ReplaceAll(message, "\r\n", "\n");
  message = message.substr(
      0, std::min({message.find('\0'), message.find(kEndOfText), kMaxMessageFileBytes}));
  return closed ? kOk : kErrCloseMessageFile;
}

void PrefixTimestamp(std::string& message, const std::tm& now) {
  message.insert(0, TimeText("%Y-%m-%d %H:%M:%S,", now));
}

void ExpandYearMonth(std::string& fileName, const std::tm& now) {
  constexpr std::string_view kPlaceholder = "YYMM";
  if (const size_t at = fileName.find(kPlaceholder); at != std::string::npos) {
    fileName.replace(at, kPlaceholder.size(), TimeText("%y%m", now));
  }
}

// The folder that holds `fileName`.
std::string FolderOf(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
}

// A new log file may be written by whoever may write its folder, whatever the umask, so that the
// users who share an installation all log to it. A sticky folder keeps each user's files their own.
void ShareAsItsFolder(int file, const std::string& folderName) {
  struct stat folder {};
  struct stat made {};
  if (::stat(folderName.c_str(), &folder) != 0 || ::fstat(file, &made) != 0 ||
      (folder.st_mode & S_ISVTX) != 0) {
    return;
  }
  const mode_t ownRights = made.st_mode & S_IRWXU;
  mode_t mode = made.st_mode & ALLPERMS;
  if ((folder.st_mode & S_IWGRP) != 0 &&
      (made.st_gid == folder.st_gid ||
       ::fchown(file, static_cast<uid_t>(-1), folder.st_gid) == 0)) {
    mode |= ownRights >> 3;
  }
  // Whatever its group, then: users who share no group but their primary one write each other's.
  if ((folder.st_mode & S_IWOTH) != 0) mode |= ownRights >> 3 | ownRights >> 6;
  if (mode != (made.st_mode & ALLPERMS)) ::fchmod(file, mode);
}

// Renames, but fails with EEXIST where `to` exists.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0 || errno != EINVAL) return result;
  // Network file systems lack the flag.
  return ::link(from.c_str(), to.c_str()) == 0 ? ::unlink(from.c_str()) : -1;
}

// A new log gets its name only once it has its rights, or another user's logline could meet it
// refused to them. It is made under a hidden name of the form that the installation's programs
// clear away when a program dies and leaves one behind. EEXIST: another program named it first.
int MakeLog(const std::string& fileName) {
  const std::string folder = FolderOf(fileName);
  for (int serial = 0;; ++serial) {
    const std::string hidden =
        folder + "/.new-" + std::to_string(::getpid()) + '-' + std::to_string(serial);
    const int made = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND, DEFFILEMODE);
    if (made < 0 && errno == EEXIST) continue;
    if (made < 0) return made;
    ShareAsItsFolder(made, folder);
    if (RenameWithoutReplacing(hidden, fileName) == 0) return made;
    const int error = errno;
    ::close(made);
    ::unlink(hidden.c_str());
    errno = error;
    return -1;
  }
}

int OpenLog(const std::string& fileName) {
  // Another program may make the log between the two steps, and remove it again. The bound is for
  // a symbolic link to nothing, which can be neither opened nor made.
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    const int opened = ::open(fileName.c_str(), O_WRONLY | O_APPEND);
    if (opened >= 0 || errno != ENOENT) return opened;
    const int made = MakeLog(fileName);
    if (made >= 0 || errno != EEXIST) return made;
  }
  return -1;
}

Result AppendLogLine(const std::string& fileName, std::string message) {
  const int file = OpenLog(fileName);
  if (file < 0) return kErrOpenLog;
  if (message.find('\n') == std::string::npos) message += '\n';
  ReplaceAll(message, "\n", "\r\n");

  // One write, so that the lines of two programs never mix.
  const bool written = ::write(file, message.data(), message.size()) == std::ssize(message);
  const bool closed = ::close(file) == 0;
  if (!written) return kErrWriteLog;
  return closed ? kOk : kErrCloseLog;
}

Result Run(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    PrintUsage();
    return kOk;
  }

  std::string message;
  if (argc == 4) {
    message = argv[3];
  } else if (const Result result = ReadMessageFile(message); result != kOk) {
    PrintUsage();
    return result;
  }

  const std::time_t seconds = std::time(nullptr);
  std::tm now{};
  localtime_r(&seconds, &now);
  if (argv[2][0] == 'y' || argv[2][0] == 'Y') PrefixTimestamp(message, now);
  std::string fileName = argv[1];
  ExpandYearMonth(fileName, now);
  return AppendLogLine(fileName, message);
}

}  // namespace
}  // namespace tarnel

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // A file-size limit is a failed write like any other.
  return tarnel::Run(argc, argv);
}
