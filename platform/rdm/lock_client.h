// A task's connection to its lock manager.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/os/descriptor.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/protocol.h"
#include "platform/rdm/status.h"

namespace tarnel::rdm {

// A connection that is lost stays lost until the next Login: its locks are gone, and nothing that
// relied on them may go on.
class LockClient {
 public:
  LockClient() = default;
  LockClient(const LockClient&) = delete;
  LockClient& operator=(const LockClient&) = delete;
  ~LockClient() { Logout(); }

  // Starts the lock manager when nobody listens on its name. One that lives and does not answer, as
  // a stopped one, keeps its place: after kManagerPatience this answers kRdmNoLockManager.
  RdmStatus Login(std::string_view manager, const LoginRequest& request);

  // kRdmNoLockManager when it does not run, kRdmAccessDenied when this user may not reach it.
  RdmStatus LoginIfRunning(std::string_view manager, const LoginRequest& request);

  // When this returns, the user id is free again.
  void Logout();

  // kRdmOk or kRdmConnectionLost.
  RdmStatus State();

  // Answers the lock manager's status. `delay` is how long it may hold the answer back on purpose.
  RdmStatus Exchange(uint16_t type, std::span<const std::byte> request = {},
                     std::span<std::byte> reply = {}, std::chrono::milliseconds delay = {});

 private:
  // As LoginIfRunning, and tells what it found of the lock manager. One that leaves the login
  // unanswered is silent.
  RdmStatus TryLogin(std::string_view manager, const LoginRequest& request, Reach& reach);
  // As Exchange, and tells whether a lost connection is one that the lock manager left unanswered.
  RdmStatus Ask(uint16_t type, std::span<const std::byte> request, std::span<std::byte> reply,
                std::chrono::milliseconds delay, bool& unanswered);
  bool AwaitInput(std::chrono::milliseconds timeout) const;
  RdmStatus Disconnect();

  os::Descriptor socket_;
};

}  // namespace tarnel::rdm
