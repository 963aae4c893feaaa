/*
 * Turns drive paths into native ones and back, with the folder that RootDirectory gives as the
 * point where the two forms meet. LiteralNativePath works on the text alone; NativePath starts
 * from its result and corrects the names against the disk, so a path that exists as spelled costs
 * one lookup. DrivePath goes the other way by taking the root off the front. The root is read from
 * the environment at each call.
 */
#include "platform/os/path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/os/posix.h"
#include "platform/os/text.h"

namespace tarnel::os {
namespace {

namespace fs = std::filesystem;

constexpr size_t kDriveLength = 2;  // "C:"

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool NameExists(const std::string& native) {
  struct stat status {};
  // lstat does not follow a final symbolic link, so a dangling one still counts as existing.
  return ::lstat(native.c_str(), &status) == 0;
}

std::string NonEmptyEnvironment(const char* name) { return Environment(name).value_or(""); }

// Adds the names of a path that follows a drive to that drive's folder.
void AppendBelowDrive(std::string& native, std::string_view rest) {
  const size_t driveEnd = native.size();
  while (!rest.empty()) {
    const std::string_view name(rest.begin(), std::find_if(rest.begin(), rest.end(), IsSeparator));
    rest.remove_prefix(std::min(name.size() + 1, rest.size()));
    if (name == "..") {
      // Each name was added with its "/" in front, so cutting at the last one drops a single name.
      // At the drive's folder nothing is left to cut: "A\..\..\B" gives "/B" below it.
      if (native.size() > driveEnd) native.resize(native.rfind('/'));
    } else if (!name.empty() && name != ".") {
      native += '/';
      native += name;
    }
  }
}

}  // namespace

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return value;
}

std::string RootDirectory() {
  std::string root = NonEmptyEnvironment("TARNEL_ROOT");
  if (root.empty()) {
    root = NonEmptyEnvironment("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset here.
    if (root.empty()) root = NonEmptyEnvironment("HOME") + "/.local/share";
    root += "/tarnel";
  }
  if (!root.starts_with('/')) {
    std::error_code ignored;
    root = fs::absolute(root, ignored).lexically_normal();
  }
  while (root.size() > 1 && root.ends_with('/')) root.pop_back();
  return root;
}

std::string ProgramFile() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

std::string LiteralNativePath(std::string_view path) {
  if (!HasDrive(path)) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
  }
  std::string native = RootDirectory();
  native += '/';
  native += ToLower(path[0]);
  AppendBelowDrive(native, path.substr(kDriveLength));
  return native;
}

Error NativePath(std::string_view path, std::string& native) {
  native = LiteralNativePath(path);
  if (NameExists(native)) return Error::kNone;

  // Respell name after name. A match, the lowest of several so that all programs agree, has the
  // length of the name it replaces. Nothing lies in a directory that does not exist.
  for (size_t begin = HasDrive(path) ? RootDirectory().size() + 1 : 0; begin < native.size();) {
    // With the root "/r", "C:\tarnel\X" gives "/r/c/tarnel/X", and the walk begins at index 3, the
    // drive letter. If "/r/c" holds TARNEL, that replaces "tarnel" before X is looked for, since
    // each lookup needs the corrected directory.
    const size_t end = std::min(native.find('/', begin), native.size());
    if (end > begin && !NameExists(native.substr(0, end))) {
      const DirectoryLook look =
          LookThrough(native.substr(0, begin), native.substr(begin, end - begin));
      // Even a match is refused when the look broke off, for a better one may lie among the
      // entries missed.
      if (look.failure != Error::kNone && look.failure != Error::kPathNotFound) {
        return look.failure;
      }
      if (!look.match) break;
      native.replace(begin, end - begin, *look.match);
    }
    begin = end + 1;
  }
  return Error::kNone;
}

std::string NativePath(std::string_view path) {
  std::string native;
  NativePath(path, native);
  return native;
}

std::string DrivePath(std::string_view nativePath) {
  // A file dialog may give the path with its symbolic links resolved.
  std::error_code ignored;
  const fs::path root = RootDirectory();
  for (const fs::path& base : {root.lexically_normal(), fs::weakly_canonical(root, ignored)}) {
    std::string below = fs::path(nativePath).lexically_normal().lexically_relative(base);
    // Only a first name of one letter is a drive: "c/x" passes, while "run/x", "../c/x" and "." do
    // not.
    if (below.empty() || !IsLetter(below[0]) || (below.size() > 1 && below[1] != '/')) continue;
    std::replace(below.begin(), below.end(), '/', '\\');
    return Format("%c:%s", ToUpper(below[0]), below.size() > 1 ? below.c_str() + 1 : "\\");
  }
  return std::string(nativePath);
}

bool HasDrive(std::string_view path) {
  return path.size() >= kDriveLength && IsLetter(path[0]) && path[1] == ':';
}

std::string_view FileName(std::string_view path) { return path.substr(DirectoryPart(path).size()); }

std::string_view DirectoryPart(std::string_view path) {
  const size_t last = path.find_last_of("\\/");
  if (last != std::string_view::npos) return path.substr(0, last + 1);
  return path.substr(0, HasDrive(path) ? kDriveLength : 0);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // A bare drive also gets the separator, so "C:" and "x" give "C:\x".
  if (!path.empty() && !IsSeparator(path.back())) path += '\\';
  return path += name;
}

}  // namespace tarnel::os
