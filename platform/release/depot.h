// The object "Depot.Document": the library, as the file LIBRARY.TXT in FRNROOT describes it. No
// real library server is ever contacted.
//
// The file has one entry a line; blank lines and those that begin with "#" don't count. An entry
// belongs to the server before it, a key field to the class before it.
//
//   server TYPE NAME      TYPE is a ServerType
//     user ID HASH        HASH as crypt(3) makes it, for example `openssl passwd -6`, at a cost
//                         that HashIsUsable allows
//     class NUMBER NAME
//       key NUMBER NAME
//     workflow NUMBER NAME
//     workbasket NUMBER NAME
//
// A name runs to the end of the line, has at most 80 bytes and occurs once in its list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/release/codes.h"
#include "platform/release/release_setup.h"

namespace tarnel::release {

enum class ServerType : int16_t { kNetwork = 1, kHost = 2 };

struct User {
  std::string name;  // In capitals: user ids ignore case.
  std::string passwordHash;
};

struct IndexClass : Item {
  Items keyFields;
};

struct LibraryServer {
  ServerType type{};
  std::string name;
  std::vector<User> users;
  std::vector<IndexClass> classes;
  Items workflows;
  Items workbaskets;
};

// FRNROOT, unless it is unset or empty.
std::optional<std::string> ClientRoot();

class DepotDocument {
 public:
  // Reads the file as it is now, the way a server's answers change while a client runs. A failure
  // leaves no servers.
  ResultCode Load();

  const std::vector<LibraryServer>& servers() const { return servers_; }

  // Why the last Load failed. It never quotes the file, which holds password hashes.
  const std::string& problem() const { return problem_; }

 private:
  ResultCode Fail(ResultCode code, std::string problem);
  bool ReadEntry(std::string_view line);

  std::vector<LibraryServer> servers_;
  std::string problem_;
};

}  // namespace tarnel::release
