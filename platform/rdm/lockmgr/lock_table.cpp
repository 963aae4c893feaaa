// The rules by which locks are granted.
#include "platform/rdm/lockmgr/lock_table.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tarnel::rdm {
namespace {

// Counts lock types, one entry for each bit within kAllTypes. A set of three types makes three
// entries, and the writer bit adds none.
size_t EntriesOf(LockSet locks) {
  return static_cast<size_t>(std::popcount(locks.All() & kAllTypes));
}

}  // namespace

// The user gets the lowest free slot, and its index names the user in every other call until
// Remove empties the slot.
RdmStatus LockTable::Login(User user, size_t& index) {
  if (FindUser(user.name)) return kRdmUserIdTaken;
  for (size_t i = 0; i < kMaxUsers; ++i) {
    if (users_[i]) continue;
    users_[i] = std::move(user);
    index = i;
    return kRdmOk;
  }
  return kRdmTableFull;
}

std::optional<size_t> LockTable::FindUser(std::string_view name) const {
  for (size_t i = 0; i < kMaxUsers; ++i) {
    if (const auto& user = users_[i]; user && user->name == name) return i;
  }
  return std::nullopt;
}

// The slot is emptied last because Free still needs the user in it. The index must leave the queue
// too, or Settle would look up a user who is gone. Those waiting get nothing here; Settle grants
// what has become free.
void LockTable::Remove(size_t index) {
  Free(index);
  std::erase(queue_, index);
  users_[index].reset();
}

bool LockTable::IsOpen(size_t database) const {
  return std::ranges::any_of(
      users_, [database](const auto& user) { return user && user->database == database; });
}

bool LockTable::HasUsers() const {
  return std::ranges::any_of(users_, [](const auto& user) { return user.has_value(); });
}

RdmStatus LockTable::OpenDatabase(size_t index, DatabaseId id) {
  User& user = Edit(index);
  if (user.database) return kRdmAlreadyOpen;

  std::optional<size_t> chosen;
  for (size_t slot = 0; slot < kMaxDatabases; ++slot) {
    // A slot in use fits only if it holds this very database, while a free one is taken only if
    // nothing was chosen yet. With slot 0 free and the database open in slot 1, the choice goes
    // from 0 to 1, so all its users share one slot. A free slot may still hold an old id, which
    // therefore does not count.
    if (IsOpen(slot) ? databases_[slot] == id : !chosen) chosen = slot;
  }
  if (!chosen) return kRdmTableFull;
  databases_[*chosen] = id;
  user.database = chosen;
  return kRdmOk;
}

// Locks matter only between users of the same database, and a user's own locks never stand in its
// way.
bool LockTable::CanGrant(size_t index, LockSet locks, const std::vector<size_t>& ahead) const {
  const User& user = UserAt(index);
  for (const auto& other : users_) {
    if (!other || &*other == &user || other->database != user.database) continue;
    if (other->held.ConflictsWith(locks)) return false;
  }
  // Those ahead may be waiting for this very user, so one that holds locks does not queue.
  if (!user.held.Empty()) return true;
  // If A reads, B waits to write and C asks to read, C fits with A but conflicts with B's wish. C
  // has to wait, or a stream of readers could keep B out forever.
  return std::ranges::none_of(ahead, [&](size_t waiting) {
    const User& other = UserAt(waiting);
    return other.database == user.database && other.wanted.ConflictsWith(locks);
  });
}

size_t LockTable::QueueEntries() const {
  size_t entries = 0;
  for (const size_t index : queue_) entries += EntriesOf(UserAt(index).wanted);
  return entries;
}

// An empty result means that the user now waits in the queue and that a later Settle decides.
std::optional<RdmStatus> LockTable::Request(size_t index, const LockRequest& request,
                                            TimePoint now) {
  User& user = Edit(index);
  if (!user.database) return kRdmNotOpen;
  if ((request.locks.All() & ~(kAllTypes | kWriterBit)) != 0 ||
      !std::in_range<int16_t>(request.timeoutMs) || request.timeoutMs < 0) {
    return kRdmBadMessage;
  }
  user.timeout = std::chrono::milliseconds(request.timeoutMs);

  if (CanGrant(index, request.locks, queue_)) {
    user.held.Add(request.locks);
    ++counters_.granted;
    return kRdmOk;
  }
  // A timeout of 0 never queues. The limit counts the lock types that are waited for, not the
  // users.
  if (request.timeoutMs == 0 || QueueEntries() + EntriesOf(request.locks) > kMaxQueueEntries) {
    ++counters_.rejected;
    return request.timeoutMs == 0 ? kRdmUnavailable : kRdmLockQueueFull;
  }
  user.wanted = request.locks;
  user.deadline = now + user.timeout;
  queue_.push_back(index);
  return std::nullopt;
}

void LockTable::Free(size_t index) {
  // Counts one release however many locks it frees, and none if the user held nothing.
  if (!std::exchange(Edit(index).held, {}).Empty()) ++counters_.freed;
}

std::vector<LockTable::Decision> LockTable::Settle(TimePoint now) {
  std::vector<Decision> decisions;
  std::vector<size_t> stillWaiting;
  // Goes in order of arrival, checking each user against those ahead who still wait. A grant
  // counts at once for the users behind, and one who timed out no longer blocks them.
  for (const size_t index : queue_) {
    User& user = Edit(index);
    // Tested before the deadline, so a user whose time is up still gets locks that have become
    // free.
    if (CanGrant(index, user.wanted, stillWaiting)) {
      user.held.Add(std::exchange(user.wanted, {}));
      ++counters_.granted;
      decisions.push_back({index, kRdmOk});
    } else if (now >= user.deadline) {
      user.wanted = {};
      ++counters_.timedOut;
      decisions.push_back({index, kRdmUnavailable});
    } else {
      stillWaiting.push_back(index);
    }
  }
  queue_ = std::move(stillWaiting);
  return decisions;
}

// Looks at the whole queue, since it is ordered by arrival and a later user may have the shorter
// timeout. Empty when nobody waits.
std::optional<LockTable::TimePoint> LockTable::NextDeadline() const {
  std::optional<TimePoint> next;
  for (const size_t index : queue_) {
    next = std::min(next.value_or(TimePoint::max()), UserAt(index).deadline);
  }
  return next;
}

}  // namespace tarnel::rdm
