// System-call idioms that the files of this folder share. All paths here are native and literal.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/descriptor.h"
#include "platform/os/error.h"

namespace tarnel::os {

// The result of a call that answers -1 and sets errno when it fails.
inline Error Check(long result) { return result < 0 ? ErrorFromErrno(errno) : Error::kNone; }

// As Check, for a call on `native`: tells a missing directory from a missing file.
Error CheckPath(long result, const std::string& native);

// Repeats a call that a signal interrupted.
template <typename Call>
auto Uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// The directory that holds `native`.
std::string ParentOf(const std::string& native);

// The files and directories that this layer makes are made through the two calls below (the run
// directory and its sockets have rules of their own), and take the write rights of the directory
// that they are made in, whatever the umask: each class of users that may write the directory gets
// the rights that the owner has, and a directory that its group may write gives what is made in it
// its group, passed on to new directories. So the users who share an installation, by a group
// that may write it, may write whatever any of them made there. Where all may write the
// directory, all may write what is made, whichever group it has. In a sticky directory, whose
// writers may not remove each other's files, what is made keeps the rights that the umask leaves.

// What one look through a directory found, for a name that is about to be made there: the entry
// that the name matches without regard to case (an exact match first, else the lowest, as
// NativePath takes it), and the hidden files that programs made there, as CreateSibling does.
struct DirectoryLook {
  std::optional<std::string> match;
  std::vector<std::string> siblings;
  Error failure = Error::kNone;  // As ForEachEntry gives it: the look may have missed entries.
};
DirectoryLook LookThrough(const std::string& directory, std::string_view name);

// Creates an empty file with a hidden name of its own, given in `name`, beside `native`. Those that
// programs left there go first, whichever program made them, if nobody holds them and nobody has
// changed them for an hour. With a look through the directory, it takes the hidden files from that.
Error CreateSibling(const std::string& native, Descriptor& file, std::string& name);
Error CreateSibling(const std::string& native, const DirectoryLook& look, Descriptor& file,
                    std::string& name);

// Makes the directory `native`; an existing name gives kFileExists.
Error MakeSharedDirectory(const std::string& native);

// Gives `file` the owner and the group of `model`, as far as this user may. Whether it has the
// group.
bool GiveAway(const Descriptor& file, const struct stat& model);

// Gives `file` the owner, the group and the permissions of `model`, which it replaces.
Error TakeRightsOf(const Descriptor& file, const struct stat& model);

// Takes the exclusive flock on `directory` by which programs take turns there, until the descriptor
// is closed. Tries for 10 s, through the clock, and then answers kSharingViolation.
Error TakeTurn(const Descriptor& directory);

// Renames, but fails with EEXIST when `to` exists.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// Calls `visit` with the name and the d_type of each entry but "." and "..". A directory that does
// not exist gives kPathNotFound; one that cannot be read gives its failure, after the entries read
// before it, if any.
Error ForEachEntry(const std::string& directory,
                   const std::function<void(std::string_view name, unsigned char type)>& visit);

}  // namespace tarnel::os
