// The document class's own INI file: the last logon, and the folder levels.
//
//   [General]  VILibServer, VIDefaultUser
//   [Folder]   FolderLevels=2
//              Folder1Class=NAME,ID
//              Folder1Links=1
//              Folder1Link1=KEY FIELD NAME,ID;INDEX FIELD NAME,ID
//
// In a name, "%", "," and ";" are written "%25", "%2C" and "%3B".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/vlx/result.h"
#include "platform/os/profile.h"
#include "platform/release/release_setup.h"

namespace tarnel::vilinker {

inline constexpr size_t kMaxFolderLevels = 8;
using FolderLevels = std::vector<release::LinkedClass>;

struct LogonDefaults {
  std::string server;
  std::string userId;
};

// Named by the class's id, so that no class name can steer the path.
std::string ClassIniPath(std::string_view productDirectory, uint32_t docClassId);

// `path` without its last name, whether that of a directory or of a file.
std::string_view LastDirectoryTrim(std::string_view path);

// A missing file holds nothing. A write changes the file in one step, or not at all.
LogonDefaults ReadLogonDefaults(std::string_view file);
ResultCode WriteLogonDefaults(std::string_view file, const LogonDefaults& defaults);

// Leaves out a link that is missing or cannot be read; such a class comes as none.
ResultCode ReadFolderLevels(std::string_view file, FolderLevels& levels);

// Without levels, the whole section goes.
ResultCode WriteFolderLevels(std::string_view file, const FolderLevels& levels);

// The same in two steps: this one writes the new content beside the file, and `change.Place()`
// puts it in place. A change that is not needed is left unprepared.
ResultCode PrepareFolderLevels(std::string_view file, const FolderLevels& levels,
                               os::ProfileChange& change);

// As the last, for a change of the levels that are stored: `edit` is handed those that the file
// holds once the writers' turn is taken, as ReadFolderLevels gives them, so that it builds on
// whatever another writer put there before. Levels that it leaves as they were are not written.
using FolderEdit = std::function<void(FolderLevels&)>;
ResultCode PrepareFolderEdit(std::string_view file, const FolderEdit& edit,
                             os::ProfileChange& change);

}  // namespace tarnel::vilinker
