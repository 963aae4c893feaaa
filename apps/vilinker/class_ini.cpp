/*
 * Turns logon defaults and folder levels into keys of an INI file and back. Levels are read
 * through ReadLevels, ReadLevel and Decode, which take malformed text as nothing, and written
 * through their counterparts, which must agree with them on key names and on counting from 1.
 * Every write passes through Prepare, which makes the directory and hands an edit to an
 * os::ProfileChange; Place then puts the result into the file.
 */
#include "apps/vilinker/class_ini.h"

#include <algorithm>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"

namespace tarnel::vilinker {
namespace {

using release::FieldLink;
using release::Item;
using release::LinkedClass;

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kServerKey = "VILibServer";
constexpr std::string_view kUserKey = "VIDefaultUser";
constexpr std::string_view kFolder = "Folder";
constexpr std::string_view kLevelCountKey = "FolderLevels";
// The "%" is among them because a name that really contains "%2C" would otherwise come back with a
// comma.
constexpr std::string_view kEscaped = "%,;";

// Levels and links count from 1.
std::string ClassKey(size_t level) { return os::Format("Folder%zuClass", level); }
std::string LinkCountKey(size_t level) { return os::Format("Folder%zuLinks", level); }
std::string LinkKey(size_t level, size_t link) {
  return os::Format("Folder%zuLink%zu", level, link);
}

// True for "Folder1Links" but not for "FolderLevels", which has no digit after the prefix. A key
// that is just "Folder" is fine too: the index then reads the string's closing null.
bool IsLevelKey(const std::string& key) {
  return os::ToLower(key).starts_with("folder") && os::IsDigit(key[kFolder.size()]);
}

std::string Encode(const Item& item) {
  std::string text;
  for (const char c : item.name) {
    // Each of these characters gives exactly two hex digits, which Decode counts on. The name
    // "A,B" with id 7 becomes "A%2CB,7".
    text += kEscaped.find(c) == std::string_view::npos ? std::string(1, c) : os::Format("%%%X", c);
  }
  return text + ',' + std::to_string(item.id);
}

Item Decode(std::string_view text) {
  const std::vector<std::string_view> parts = os::Split(text, ',');
  // Commas within a name are escaped, so a sound text has exactly two parts.
  const auto id = parts.size() == 2 ? os::ParseNumber<int32_t>(parts[1]) : std::nullopt;
  if (!id) return {};

  Item item{*id};
  for (std::string_view rest = parts[0]; !rest.empty();) {
    constexpr size_t kEscapeLength = 3;
    const bool mayBeEscape = rest.starts_with('%') && rest.size() >= kEscapeLength;
    const auto escaped = mayBeEscape ? os::ParseNumber<char>(rest.substr(1, 2), 16) : std::nullopt;
    // A "%" that starts no escape stands for itself: the name "50%" has too few characters after
    // it and is read unchanged.
    item.name += escaped.value_or(rest.front());
    rest.remove_prefix(escaped ? kEscapeLength : 1);
  }
  return item;
}

// A count that is missing or no number is 0, and one above `most` is cut down to it:
// FolderLevels=99 gives 8.
size_t ReadCount(const os::Profile& profile, std::string_view key, size_t most) {
  const std::string text = profile.Get(kFolder, key).value_or("");
  return std::min(os::ParseNumber<size_t>(text).value_or(0), most);
}

LinkedClass ReadLevel(const os::Profile& profile, size_t level) {
  LinkedClass folder{Decode(profile.Get(kFolder, ClassKey(level)).value_or(""))};
  // Each link has a key of its own, so the number of keys in the section is a fair limit. A huge
  // count in the file then cannot keep the loop running.
  const size_t count = ReadCount(profile, LinkCountKey(level), profile.Keys(kFolder).size());
  for (size_t number = 1; number <= count; ++number) {
    const std::string text = profile.Get(kFolder, LinkKey(level, number)).value_or("");
    const std::vector<std::string_view> ends = os::Split(text, ';');
    // A gap or a malformed link is passed over, and the links after it are still read.
    if (ends.size() != 2) continue;
    FieldLink link{Decode(ends[0]), Decode(ends[1])};
    if (!link.keyField.empty() && link.indexField.id != 0) folder.links.push_back(std::move(link));
  }
  return folder;
}

void WriteLevel(os::Profile& profile, size_t level, const LinkedClass& folder) {
  profile.Set(kFolder, ClassKey(level), Encode(folder.indexClass));
  // Links are numbered without gaps, and the same counter then gives the stored count.
  size_t count = 0;
  for (const FieldLink& link : folder.links) {
    profile.Set(kFolder, LinkKey(level, ++count),
                Encode(link.keyField) + ';' + Encode(link.indexField));
  }
  profile.Set(kFolder, LinkCountKey(level), std::to_string(count));
}

FolderLevels ReadLevels(const os::Profile& profile) {
  FolderLevels levels;
  const size_t count = ReadCount(profile, kLevelCountKey, kMaxFolderLevels);
  // A level whose class cannot be read still takes its place, so the levels after it keep their
  // numbers.
  for (size_t level = 1; level <= count; ++level) levels.push_back(ReadLevel(profile, level));
  return levels;
}

void WriteLevels(os::Profile& profile, const FolderLevels& levels) {
  if (levels.empty()) {
    profile.RemoveSection(kFolder);
    return;
  }
  // Old keys go first. If a level shrank from three links to one, Folder1Link2 and Folder1Link3
  // would otherwise stay behind. Other keys of the section are kept.
  for (const std::string& key : profile.Keys(kFolder)) {
    if (IsLevelKey(key)) profile.RemoveKey(kFolder, key);
  }
  profile.Set(kFolder, kLevelCountKey, std::to_string(levels.size()));
  for (size_t i = 0; i < levels.size(); ++i) WriteLevel(profile, i + 1, levels[i]);
}

// A file that cannot be read or reached must not pass for an empty one: the next save would wipe
// its levels, and a deletion would leave them.
ResultCode Read(std::string_view file, os::Profile& profile) {
  std::string content;
  const os::Error error = os::ReadFile(file, content);
  profile = os::Profile(content);
  return os::IsMissing(error) ? kOk : VlxFileExceptionCode(error);
}

ResultCode Prepare(std::string_view file, const std::function<void(os::Profile&)>& edit,
                   os::ProfileChange& change) {
  // The directory has to exist first, because the new content is written beside the file.
  TARNEL_TRY(VlxFileExceptionCode(os::MakeDirectories(LastDirectoryTrim(file))));
  return VlxFileExceptionCode(change.Prepare(file, edit));
}

ResultCode Update(std::string_view file, const std::function<void(os::Profile&)>& edit) {
  os::ProfileChange change;
  TARNEL_TRY(Prepare(file, edit, change));
  return VlxFileExceptionCode(change.Place());
}

}  // namespace

std::string ClassIniPath(std::string_view productDirectory, uint32_t docClassId) {
  // The id is padded to eight hex digits: 419 gives 000001A3.INI.
  return os::JoinPath(productDirectory, os::Format("DATABASE\\INI\\%08X.INI", docClassId));
}

std::string_view LastDirectoryTrim(std::string_view path) {
  // A path that ends in a separator has no file name. Without that separator, "C:\A\B\" loses B
  // like "C:\A\B" does. An empty path has nothing to take off.
  if (os::FileName(path).empty() && !path.empty()) path.remove_suffix(1);
  return os::DirectoryPart(path);
}

LogonDefaults ReadLogonDefaults(std::string_view file) {
  const os::Profile profile = os::ReadProfile(file);
  return {profile.Get(kGeneral, kServerKey).value_or(""),
          profile.Get(kGeneral, kUserKey).value_or("")};
}

ResultCode WriteLogonDefaults(std::string_view file, const LogonDefaults& defaults) {
  // Both keys change in one edit, so the file never pairs a new user with an old server.
  return Update(file, [&](os::Profile& profile) {
    profile.Set(kGeneral, kUserKey, defaults.userId);
    profile.Set(kGeneral, kServerKey, defaults.server);
  });
}

ResultCode ReadFolderLevels(std::string_view file, FolderLevels& levels) {
  // Cleared first, so that a failed read does not leave the caller with old levels.
  levels.clear();
  os::Profile profile;
  TARNEL_TRY(Read(file, profile));
  levels = ReadLevels(profile);
  return kOk;
}

ResultCode WriteFolderLevels(std::string_view file, const FolderLevels& levels) {
  os::ProfileChange change;
  TARNEL_TRY(PrepareFolderLevels(file, levels, change));
  return VlxFileExceptionCode(change.Place());
}

ResultCode PrepareFolderLevels(std::string_view file, const FolderLevels& levels,
                               os::ProfileChange& change) {
  return Prepare(
      file, [&](os::Profile& profile) { WriteLevels(profile, levels); }, change);
}

ResultCode PrepareFolderEdit(std::string_view file, const FolderEdit& edit,
                             os::ProfileChange& change) {
  const auto apply = [&](os::Profile& profile) {
    FolderLevels levels = ReadLevels(profile);
    // ReadLevels drops links that it cannot read, so writing the levels back would remove them
    // from the file. Comparing with this copy leaves the stored text alone when `edit` changes
    // nothing.
    const FolderLevels stored = levels;
    edit(levels);
    if (levels != stored) WriteLevels(profile, levels);
  };
  return Prepare(file, apply, change);
}

}  // namespace tarnel::vilinker
