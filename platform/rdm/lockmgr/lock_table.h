// The lock manager's knowledge: who is logged in, who holds which locks, and who waits.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rdm/protocol.h"
#include "platform/rdm/status.h"

namespace tarnel::rdm {

// Users are named by their index, which they keep until they are removed. Only Login and FindUser
// check it: every other call takes the index of a user that is there.
class LockTable {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  static constexpr size_t kMaxUsers = 256;
  static constexpr size_t kMaxDatabases = 16;
  static constexpr size_t kMaxQueueEntries = 1024;  // one per record type of a waiting request

  struct User {
    std::string name;
    pid_t pid = 0;
    uid_t uid = 0;
    std::chrono::milliseconds timeout{};
    std::optional<size_t> database = std::nullopt;  // its slot
    LockSet held = {};
    LockSet wanted = {};  // empty unless the user waits
    TimePoint deadline = {};
  };

  struct Decision {
    size_t user;
    RdmStatus status;

    bool operator==(const Decision&) const = default;
  };

  RdmStatus Login(User user, size_t& index);
  std::optional<size_t> FindUser(std::string_view name) const;
  void Remove(size_t index);

  // Once per user.
  RdmStatus OpenDatabase(size_t index, DatabaseId id);

  // The answer, or none when the user now waits for Settle to give it.
  std::optional<RdmStatus> Request(size_t index, const LockRequest& request, TimePoint now);
  void Free(size_t index);

  // Takes the requests that can now be granted, or have waited too long, out of the queue.
  std::vector<Decision> Settle(TimePoint now);
  std::optional<TimePoint> NextDeadline() const;

  const std::array<std::optional<User>, kMaxUsers>& users() const { return users_; }
  const User& UserAt(size_t index) const { return users_.at(index).value(); }
  const std::vector<size_t>& queue() const { return queue_; }
  bool IsOpen(size_t database) const;
  bool HasUsers() const;

  LmCounters& counters() { return counters_; }
  const LmCounters& counters() const { return counters_; }

 private:
  User& Edit(size_t index) { return users_.at(index).value(); }

  // `ahead` are the users whose turn comes first.
  bool CanGrant(size_t index, LockSet locks, const std::vector<size_t>& ahead) const;
  size_t QueueEntries() const;

  std::array<std::optional<User>, kMaxUsers> users_;
  std::array<DatabaseId, kMaxDatabases> databases_;  // a slot is in use while a user has it open
  std::vector<size_t> queue_;                        // the waiting users, in order of arrival
  LmCounters counters_;
};

}  // namespace tarnel::rdm
