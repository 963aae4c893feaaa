#include "lib/vlx/vlxfile.h"

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"

namespace tarnel {

ResultCode VlxRemoveFile(std::string_view path) {
  const os::Error error = os::Remove(path);
  return error == os::Error::kFileNotFound ? kOk : VlxFileExceptionCode(error);
}

void VlxDeleteTree(std::string_view directory) {
  // With a separator behind it, a symbolic link would pass for what it points to.
  directory = directory.substr(0, directory.find_last_not_of("\\/") + 1);
  if (!os::IsDirectory(directory)) return;
  if (os::IsSymbolicLink(directory)) {
    os::Remove(directory);
    return;
  }

  // What cannot be listed stays, and so does the directory.
  std::vector<std::string> names;
  os::FindFiles(os::JoinPath(directory, "*.*"), os::kFindDirectories | os::kFindHidden, names);
  for (const std::string& name : names) {
    const std::string path = os::JoinPath(directory, name);
    if (os::IsDirectory(path)) {
      VlxDeleteTree(path);
    } else {
      os::Remove(path);
    }
  }
  os::RemoveDirectory(directory);
}

}  // namespace tarnel
