#include "platform/os/profile.h"

#include <fcntl.h>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"
#include "platform/os/text.h"

namespace tarnel::os {
namespace {

std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.rfind(']')));
}

std::optional<std::string_view> KeyName(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || Trim(line).starts_with(';')) return std::nullopt;
  return Trim(line.substr(0, equals));
}

bool Matches(std::optional<std::string_view> name, std::string_view wanted) {
  return name && EqualsNoCase(*name, Trim(wanted));
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == value.back() &&
         (value.front() == '"' || value.front() == '\'');
}

std::string ProfilePath(std::string_view file) {
  return DirectoryPart(file).empty() ? JoinPath(kWindowsDirectory, file) : std::string(file);
}

}  // namespace

Profile::Profile(std::string_view content) {
  for (const std::string_view line : SplitLines(content)) lines_.emplace_back(line);
}

std::optional<Profile::Range> Profile::FindSection(std::string_view section) const {
  size_t heading = 0;
  while (heading < lines_.size() && !Matches(SectionName(lines_[heading]), section)) ++heading;
  if (heading == lines_.size()) return std::nullopt;
  size_t end = heading + 1;
  while (end < lines_.size() && !SectionName(lines_[end])) ++end;
  return Range{heading, end};
}

std::optional<size_t> Profile::FindKey(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  for (size_t i = range->heading + 1; i < range->end; ++i) {
    if (Matches(KeyName(lines_[i]), key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> Profile::Get(std::string_view section, std::string_view key) const {
  const auto index = FindKey(section, key);
  if (!index) return std::nullopt;
  const std::string_view line = lines_[*index];
  const std::string_view value = Trim(line.substr(line.find('=') + 1));
  return std::string(IsQuoted(value) ? value.substr(1, value.size() - 2) : value);
}

std::vector<std::string> Profile::Sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    if (const auto name = SectionName(line)) names.emplace_back(*name);
  }
  return names;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const auto range = FindSection(section)) {
    for (size_t i = range->heading + 1; i < range->end; ++i) {
      if (const auto name = KeyName(lines_[i])) names.emplace_back(*name);
    }
  }
  return names;
}

void Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionName = OneLine(section);
  const std::string keyName = OneLine(key);
  std::string stored = OneLine(value);
  if (IsQuoted(stored) || Trim(stored) != stored) stored = '"' + stored + '"';

  if (const auto index = FindKey(sectionName, keyName)) {
    std::string& line = lines_[*index];
    line = line.substr(0, line.find('=') + 1) + stored;
    return;
  }

  size_t end = 0;
  if (const auto range = FindSection(sectionName)) {
    // The empty lines before the next section stay before it.
    end = range->end;
    while (Trim(lines_[end - 1]).empty()) --end;
  } else {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back('[' + sectionName + ']');
    end = lines_.size();
  }
  lines_.insert(LineAt(end), keyName + '=' + stored);
}

void Profile::RemoveKey(std::string_view section, std::string_view key) {
  while (const auto index = FindKey(section, key)) lines_.erase(LineAt(*index));
}

void Profile::RemoveSection(std::string_view section) {
  while (const auto range = FindSection(section)) {
    lines_.erase(LineAt(range->heading), LineAt(range->end));
  }
}

std::string Profile::Content() const {
  std::string content;
  for (const std::string& line : lines_) content += line + "\r\n";
  return content;
}

Profile ReadProfile(std::string_view file) {
  std::string content;
  return ReadFile(ProfilePath(file), content) == Error::kNone ? Profile(content) : Profile();
}

Error ProfileChange::Prepare(std::string_view file, const std::function<void(Profile&)>& change) {
  turn_ = {};
  const std::string path = ProfilePath(file);

  // Writers take turns on the directory, since the file may be missing and each of them replaces
  // it.
  const std::string parent = ParentOf(NativePath(path));
  Descriptor directory(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  TARNEL_TRY(CheckPath(directory.get(), parent));
  TARNEL_TRY(TakeTurn(directory));

  std::string content;
  if (const Error error = ReadFile(path, content); error != Error::kFileNotFound) TARNEL_TRY(error);
  Profile profile(content);
  const std::string before = profile.Content();
  change(profile);
  const std::string after = profile.Content();
  if (after == before) return Error::kNone;
  TARNEL_TRY(replacement_.Prepare(path, TextBytes(after)));
  turn_ = std::move(directory);
  return Error::kNone;
}

Error ProfileChange::Place() {
  TARNEL_TRY(replacement_.Place());
  turn_ = {};
  return Error::kNone;
}

Error UpdateProfile(std::string_view file, const std::function<void(Profile&)>& change) {
  ProfileChange update;
  TARNEL_TRY(update.Prepare(file, change));
  return update.Place();
}

std::string GetProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view fallback) {
  return ReadProfile(file).Get(section, key).value_or(std::string(fallback));
}

Error WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value) {
  return UpdateProfile(file, [&](Profile& profile) { profile.Set(section, key, value); });
}

}  // namespace tarnel::os
