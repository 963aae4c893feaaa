// Profiles: INI files of sections, keys and values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/descriptor.h"
#include "platform/os/error.h"
#include "platform/os/file_system.h"

namespace tarnel::os {

// The content of a profile in memory. Sections and keys match without regard to case; the first of
// two with one name holds. Lines that are not changed stay as they are.
class Profile {
 public:
  Profile() = default;
  explicit Profile(std::string_view content);

  // The value without the blanks, and then one pair of quotes, around it.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // The names in file order.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  // Get gives the value back as it was set, except that a line end in any argument becomes a blank.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveKey(std::string_view section, std::string_view key);
  void RemoveSection(std::string_view section);

  // The lines, each ended by CR LF.
  std::string Content() const;

 private:
  struct Range {
    size_t heading;  // The line of the section's name.
    size_t end;
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;
  auto LineAt(size_t index) { return lines_.begin() + static_cast<ptrdiff_t>(index); }

  std::vector<std::string> lines_;
};

// In the functions below, a `file` without a directory lies in the Windows directory.

// A file that is missing or cannot be read is an empty profile.
Profile ReadProfile(std::string_view file);

// Applies `change` to what the file holds now and replaces the file in one step, creating it when
// it is missing. Writers take turns, so none loses another's change; one that does not get its
// turn within 10 seconds, as behind a writer that is stopped, gives kSharingViolation. A failure
// leaves the file alone, and so does a change that leaves what it holds as it was.
Error UpdateProfile(std::string_view file, const std::function<void(Profile&)>& change);

// UpdateProfile in two steps, so that the change can stand or fall with another one: Prepare writes
// the new content beside the file, and Place puts it in the file's place. In between the file's
// other writers wait for their turn, so nothing comes between what was read and what is placed.
// Dropping a prepared change leaves the file alone.
class ProfileChange {
 public:
  // Once for each object. `change` is handed what the file holds once the turn is taken. A failure
  // leaves nothing prepared, and so does a change that leaves the content as it was: then the turn
  // ends at once.
  Error Prepare(std::string_view file, const std::function<void(Profile&)>& change);

  // Ends the turn, unless it fails: then the file is as it was and the change still prepared.
  // Without a prepared change there is nothing to do.
  Error Place();

 private:
  Descriptor turn_;  // The directory, locked.
  Replacement replacement_;
};

std::string GetProfileString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view fallback = {});
Error WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace tarnel::os
