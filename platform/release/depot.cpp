/*
 * Reads LIBRARY.TXT line by line into a list of servers with their users, classes, workflows and
 * workbaskets. ReadEntry hangs each entry on the server or class read last, so the order of lines
 * matters. Load starts from an empty list and stops at the first invalid line, and Fail then drops
 * what was read, so that no half of a library remains.
 */
#include "platform/release/depot.h"

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/release/password.h"

namespace tarnel::release {
namespace {

constexpr std::string_view kLibraryFile = "LIBRARY.TXT";
constexpr size_t kMaxName = 80;  // What the release record holds.

// Takes the first word off `text`, which has no blanks around it.
std::string_view TakeWord(std::string_view& text) {
  // Without a blank the search gives npos, so the word is all of `text` and the rest is empty.
  const std::string_view word = text.substr(0, text.find_first_of(" \t"));
  text = os::Trim(text.substr(word.size()));
  return word;
}

template <typename Named>
bool Append(std::vector<Named>& list, Named entry) {
  if (entry.name.empty() || entry.name.size() > kMaxName) return false;
  if (FindByName(list, entry.name) != nullptr) return false;
  list.push_back(std::move(entry));
  return true;
}

}  // namespace

std::optional<std::string> ClientRoot() {
  std::optional<std::string> root = os::Environment("FRNROOT");
  return root == "" ? std::nullopt : root;
}

ResultCode DepotDocument::Load() {
  servers_.clear();
  const std::optional<std::string> root = ClientRoot();
  if (!root) return Fail(kErrNoLibrary, "The environment variable FRNROOT is not set.");

  const std::string path = os::JoinPath(*root, kLibraryFile);
  std::string content;
  if (os::ReadFile(path, content) != os::Error::kNone) {
    return Fail(kErrNoLibrary, "The library description " + path + " cannot be read.");
  }
  int number = 0;
  for (const std::string_view line : os::SplitLines(content)) {
    ++number;
    if (!ReadEntry(os::Trim(line))) {
      return Fail(kErrDamagedLibrary,
                  os::Format("Line %d of %s is not valid.", number, path.c_str()));
    }
  }
  return kOk;
}

bool DepotDocument::ReadEntry(std::string_view line) {
  if (line.empty() || line.starts_with('#')) return true;
  const std::string_view keyword = TakeWord(line);
  const std::string_view id = TakeWord(line);
  // An id that is no number becomes 0, which matches no ServerType. It is not refused yet, because
  // a user's id is text.
  const std::optional<int32_t> number = os::ParseNumber<int32_t>(id);
  const Item item{number.value_or(0), std::string(line)};

  if (keyword == "server") {
    for (const ServerType type : {ServerType::kNetwork, ServerType::kHost}) {
      if (item.id == static_cast<int32_t>(type)) return Append(servers_, {type, item.name});
    }
    return false;
  }
  if (servers_.empty()) return false;
  LibraryServer& server = servers_.back();
  if (keyword == "user") {
    // For a user the rest of the line is the hash, and the id is the name: "user bob HASH" is
    // stored as BOB, so a later "Bob" on the same server is a duplicate.
    return !line.empty() && HashIsUsable(line) &&
           Append(server.users, {os::ToUpper(id), item.name});
  }

  if (!number) return false;
  if (keyword == "class") return Append(server.classes, {item});
  if (keyword == "workflow") return Append(server.workflows, item);
  if (keyword == "workbasket") return Append(server.workbaskets, item);
  // A new server starts without classes, so a key right after it is refused and not added to the
  // previous server's class.
  return keyword == "key" && !server.classes.empty() &&
         Append(server.classes.back().keyFields, item);
}

ResultCode DepotDocument::Fail(ResultCode code, std::string problem) {
  servers_.clear();
  problem_ = std::move(problem);
  return code;
}

}  // namespace tarnel::release
