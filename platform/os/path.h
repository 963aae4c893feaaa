// Drives and paths.
//
// The installation's root holds one folder per drive: C:\TARNEL\DATABASE is
// $TARNEL_ROOT/c/TARNEL/DATABASE. A path without a drive is a native one. "\" and "/" both
// separate, and names match without regard to case, an exact match first. Every function of this
// layer that takes a path takes it in either form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace tarnel::os {

inline constexpr std::string_view kWindowsDirectory = "C:\\WINDOWS";

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> Environment(const char* name);

// The absolute native path of the installation: $TARNEL_ROOT, else $XDG_DATA_HOME/tarnel.
std::string RootDirectory();

// The native path of the running program's file.
std::string ProgramFile();

// The native path that `path` stands for. Names that exist are spelled as they are on the disk, the
// rest as given. ".." never leads out of a drive. A name that is missing as given is looked for in
// its directory; one that cannot be read may hold it in another case, and gives its failure.
Error NativePath(std::string_view path, std::string& native);

// As above, where the failure needs no word of its own: the rest of the path is then as given.
std::string NativePath(std::string_view path);

// As NativePath, but without a look at the disk: every name is spelled as given.
std::string LiteralNativePath(std::string_view path);

// A native path below a drive in drive form; any other path unchanged.
std::string DrivePath(std::string_view nativePath);

bool HasDrive(std::string_view path);

// What follows the last separator, or the drive when there is none.
std::string_view FileName(std::string_view path);

// What stands before FileName(path), its separator included.
std::string_view DirectoryPart(std::string_view path);

// `directory` and `name` with a "\" between them, unless `directory` is empty or ends in a
// separator.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace tarnel::os
