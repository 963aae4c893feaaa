/*
 * Filters the entries of one directory by the last part of a DOS pattern. The search turns the
 * directory part into a native path, tests each entry's name against the pattern, drops what the
 * attributes do not ask for and sorts the rest. Matching splits pattern and name at the last dot
 * and compares the two halves on their own.
 */
#include "platform/os/wildcard.h"

#include <dirent.h>

#include <algorithm>
#include <utility>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"
#include "platform/os/text.h"

namespace tarnel::os {
namespace {

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  // A name without a dot and one that ends in a dot both get an empty extension, so "*." matches
  // README.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool MatchesPiece(std::string_view pattern, std::string_view text) {
  for (; !pattern.empty() && !text.empty(); pattern.remove_prefix(1), text.remove_prefix(1)) {
    // The star first stands for nothing, then for one character more at each try: "*1" against
    // "101" fails on the first 1 and succeeds once "10" is swallowed.
    if (pattern[0] == '*') {
      return pattern.size() == 1 || MatchesPiece(pattern.substr(1), text) ||
             MatchesPiece(pattern, text.substr(1));
    }
    if (pattern[0] != '?' && ToUpper(pattern[0]) != ToUpper(text[0])) return false;
  }
  return text.empty() && pattern.find_first_not_of("*?") == std::string_view::npos;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const auto [patternStem, patternExtension] = SplitExtension(pattern);
  const auto [stem, extension] = SplitExtension(name);
  return MatchesPiece(patternStem, stem) && MatchesPiece(patternExtension, extension);
}

Error FindFiles(std::string_view pattern, uint16_t attributes, std::vector<std::string>& names) {
  const std::string_view directory = DirectoryPart(pattern);
  const std::string_view namePattern = FileName(pattern);
  const auto isDirectory = [&](std::string_view name, unsigned char type) {
    // A link may lead to a directory and some file systems report no type, so these two need a
    // separate lookup.
    if (type != DT_LNK && type != DT_UNKNOWN) return type == DT_DIR;
    return IsDirectory(JoinPath(directory, name));
  };

  names.clear();
  std::string native;
  Error error = NativePath(directory, native);
  if (error == Error::kNone) {
    error = ForEachEntry(native, [&](std::string_view name, unsigned char type) {
      if (!MatchesWildcard(namePattern, name)) return;
      // Joined to its directory, such a name would be read as several, and could lead anywhere.
      if (name.find('\\') != std::string_view::npos) return;
      if (!(attributes & kFindHidden) && name.starts_with('.')) return;
      if (!(attributes & kFindDirectories) && isDirectory(name, type)) return;
      names.emplace_back(name);
    });
  }
  if (error == Error::kPathNotFound) error = Error::kNone;
  // Names collected before a failure are dropped, so a partial list cannot pass for a complete
  // one.
  if (error != Error::kNone) names.clear();
  std::sort(names.begin(), names.end());
  return error;
}

}  // namespace tarnel::os
