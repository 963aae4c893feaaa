// The lock manager's socket and its clients.
#pragma once

#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/descriptor.h"
#include "platform/os/error.h"
#include "platform/os/socket_path.h"
#include "platform/rdm/lockmgr/lock_table.h"
#include "platform/rdm/packet.h"

namespace tarnel::rdm {

// One thread that never waits for a client: one that breaks the protocol, or does not read its
// answers, is disconnected.
class Server {
 public:
  enum class Lifetime { kUntilTerminated, kWhileUsed };

  explicit Server(std::string_view name) : name_(name) {}
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();

  // kFileExists when another lock manager of this name answers, kLockViolation when one lives
  // that takes no connection, as a stopped one with its queue full. Takes the place of a dead one,
  // whoever ran it. Waits for the turn of other lock managers that start only so long, and then
  // answers kSharingViolation.
  os::Error Listen();

  // Serves until LM_TERMINATE, SIGTERM or SIGINT; with kWhileUsed also until it has no users.
  void Run(Lifetime lifetime);

 private:
  struct Client {
    os::Descriptor socket;  // Closed: the client is gone, and only waits to be swept away.
    std::optional<size_t> user;
  };

  // Waits for something to happen, at most until `deadline`, and deals with it.
  void Serve(std::optional<LockTable::TimePoint> deadline);
  void Accept();
  void Receive(Client& client);
  void Dispatch(Client& client, size_t user, uint16_t type, std::span<const std::byte> body);
  RdmStatus Login(Client& client, const LoginRequest& request);
  void Kill(Client& client, const LmKillRequest& request);
  void Answer(Client& client, RdmStatus status, std::span<const std::byte> reply = {});
  void Drop(Client& client);
  void Settle();
  Client& ClientOf(size_t user);

  std::string name_;
  std::optional<os::SocketPath> path_;  // Set while the socket's name is ours.
  os::Descriptor listener_;
  os::Descriptor signals_;
  std::list<Client> clients_;
  LockTable table_;
  bool terminated_ = false;
};

}  // namespace tarnel::rdm
