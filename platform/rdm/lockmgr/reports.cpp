// A console sees each record type of each open database as a file, and a waiting request as one
// queue entry for each file it asks for.
#include "platform/rdm/lockmgr/reports.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "platform/rdm/rdm.h"

namespace tarnel::rdm {
namespace {

using User = LockTable::User;

// Files are numbered slot by slot: file = slot * kFilesPerDatabase + position in kRdmRecords. If
// there were 5 records, file 12 would be record 2 of slot 2.
constexpr size_t kFilesPerDatabase = kRdmRecords.size();
constexpr size_t kMaxFiles = LockTable::kMaxDatabases * kFilesPerDatabase;

size_t DatabaseOf(size_t file) { return file / kFilesPerDatabase; }
const RdmRecordInfo& RecordOf(size_t file) { return kRdmRecords[file % kFilesPerDatabase]; }

// A user without a database matches no file, not even those of slot 0, as an empty optional equals
// no number.
bool HasOpen(const User& user, size_t file) { return user.database == DatabaseOf(file); }

// kRdmWriteLock, kRdmReadLock or kLmLockFree: what `locks` of the user say about the file.
char ModeOf(const User& user, LockSet User::*locks, size_t file) {
  // Lock sets know only record types, not databases. A zero bit for a file of another database
  // makes both tests below fail, so the file counts as free for this user.
  const uint32_t bit = HasOpen(user, file) ? TypeBit(RecordOf(file).type) : 0;
  // Write is tested first, so a type that is in both sets shows as a write lock.
  if (((user.*locks).write & bit) != 0) return kRdmWriteLock;
  return ((user.*locks).read & bit) != 0 ? kRdmReadLock : kLmLockFree;
}

bool Holds(const User& user, size_t file) { return ModeOf(user, &User::held, file) != kLmLockFree; }
bool Wants(const User& user, size_t file) {
  return ModeOf(user, &User::wanted, file) != kLmLockFree;
}

// The active and open figures are upper bounds for indexes, not counts. With users at 0 and 5,
// activeUsers is 6; with slots 0 and 2 in use, openFiles covers three slots, the unused one
// included.
LmDimensions Dimensions(const LockTable& table) {
  LmDimensions dimensions{.userTableSize = LockTable::kMaxUsers,
                          .fileTableSize = kMaxFiles,
                          .queueEntries = LockTable::kMaxQueueEntries,
                          .userBitmapBytes = LmBitmapBytes(LockTable::kMaxUsers),
                          .fileBitmapBytes = LmBitmapBytes(kMaxFiles)};
  for (size_t index = 0; index < LockTable::kMaxUsers; ++index) {
    if (table.users()[index]) dimensions.activeUsers = static_cast<uint16_t>(index + 1);
  }
  for (size_t slot = 0; slot < LockTable::kMaxDatabases; ++slot) {
    if (table.IsOpen(slot))
      dimensions.openFiles = static_cast<uint16_t>((slot + 1) * kFilesPerDatabase);
  }
  return dimensions;
}

// Must pass before a Reporter is built: the dimensions become loop bounds and the index goes into
// arrays without a further check. The index matters only to the two codes that use it.
bool IsWithinTables(const LmStatusRequest& request) {
  const LmDimensions& d = request.dimensions;
  return d.activeUsers <= LockTable::kMaxUsers && d.openFiles <= kMaxFiles &&
         d.queueEntries <= LockTable::kMaxQueueEntries &&
         d.userBitmapBytes <= LmBitmapBytes(LockTable::kMaxUsers) &&
         d.fileBitmapBytes <= LmBitmapBytes(kMaxFiles) &&
         (request.code != kLmSingleUser || request.index < LockTable::kMaxUsers) &&
         (request.code != kLmSingleFile || request.index < kMaxFiles);
}

class Reporter {
 public:
  // The queue is built once, up front, because the file records name entries in it by position and
  // every report ends with it.
  Reporter(const LockTable& table, const LmDimensions& dimensions)
      : table_(table), dimensions_(dimensions), firstEntries_(kMaxFiles, kLmNone) {
    BuildQueue();
  }

  void AddGeneralStatus(Packet& reply) const {
    Append(reply, table_.counters());
    // Free indexes get a blank record rather than being skipped, so the number of records depends
    // on the dimensions alone.
    for (size_t index = 0; index < dimensions_.activeUsers; ++index) {
      const LmUserEntry user = UserEntry(index);
      Append(reply, LmUserRecord{.index = static_cast<int16_t>(index),
                                 .name = user.name,
                                 .timeoutsLeft = user.timeoutsLeft,
                                 .queueCount = user.queueCount,
                                 .status = user.status});
    }
    for (size_t file = 0; file < dimensions_.openFiles; ++file) Append(reply, FileRecord(file));
    AddQueue(reply);
  }

  void AddSingleUser(Packet& reply, size_t index) const {
    Append(reply, UserEntry(index));
    const std::optional<User>& user = table_.users()[index];
    for (const auto relation : {HasOpen, Holds, Wants}) {
      // If the index has no user, the bitmaps are sent all clear and the report keeps its shape.
      AddBitmap(reply, dimensions_.fileBitmapBytes,
                [&](size_t file) { return user && relation(*user, file); });
    }
    for (size_t file = 0; file < dimensions_.openFiles; ++file) {
      const LmFileRecord record = FileRecord(file);
      const int16_t first = record.firstQueueEntry;
      // The entry number shrinks to a signed byte here. A head at 100 fits; one at 200 would wrap
      // to -56, so it is given as kLmNone instead.
      Append(reply, LmUserFileRecord{.name = record.name,
                                     .lockType = static_cast<char>(record.lockType),
                                     .firstQueueEntry = static_cast<int8_t>(
                                         std::in_range<int8_t>(first) ? first : kLmNone)});
    }
    AddQueue(reply);
  }

  // Bit n of both bitmaps and the nth name belong to the same user index. Waiting users have no
  // bitmap here; they are found by following the queue from firstQueueEntry.
  void AddSingleFile(Packet& reply, size_t file) const {
    const LmFileRecord record = FileRecord(file);
    LmFileDetail detail{.lockType = record.lockType, .firstQueueEntry = record.firstQueueEntry};
    detail.name = record.name.view();
    Append(reply, detail);
    for (const auto relation : {HasOpen, Holds}) {
      AddBitmap(reply, dimensions_.userBitmapBytes, [&](size_t index) {
        const std::optional<User>& user = table_.users()[index];
        return user && relation(*user, file);
      });
    }
    for (size_t index = 0; index < dimensions_.activeUsers; ++index) {
      Append(reply, UserEntry(index).name);
    }
    AddQueue(reply);
  }

 private:
  // The heads of all chains come first, as the single-user report has only a byte to name one.
  void BuildQueue() {
    // The tail of each file's chain, so that a new entry can be linked without walking the chain.
    std::vector<int16_t> lastEntries(kMaxFiles, kLmNone);
    std::vector<std::pair<size_t, size_t>> followers;
    const auto add = [&](size_t index, size_t file) {
      // Entries beyond the size the request gave are dropped. Links are set only after an entry is
      // stored, so none points to a dropped one.
      if (queue_.size() == dimensions_.queueEntries) return;
      const auto entry = static_cast<int16_t>(queue_.size());
      queue_.push_back({.requestType = ModeOf(table_.UserAt(index), &User::wanted, file),
                        .user = static_cast<int16_t>(index)});
      const int16_t previous = std::exchange(lastEntries[file], entry);
      if (previous == kLmNone) {
        firstEntries_[file] = entry;
      } else {
        queue_[static_cast<size_t>(previous)].next = entry;
      }
    };
    // Users are visited in order of arrival, and followers keep that order, so each chain runs
    // from the longest waiting to the latest. If A wants file 0 and B wants files 0 and 1, the
    // entries are A/0, B/1, B/0, and the chain of file 0 goes from entry 0 to entry 2.
    for (const size_t index : table_.queue()) {
      for (size_t file = 0; file < kMaxFiles; ++file) {
        if (!Wants(table_.UserAt(index), file)) continue;
        if (firstEntries_[file] == kLmNone) {
          add(index, file);
        } else {
          followers.emplace_back(index, file);
        }
      }
    }
    for (const auto& [index, file] : followers) add(index, file);
    // Pads a short queue with default entries, as the section has the length the request gave,
    // however few wait.
    queue_.resize(dimensions_.queueEntries);
  }

  void AddQueue(Packet& reply) const { AppendBytes(reply, std::as_bytes(std::span(queue_))); }

  // Calls isSet for every bit of the given bytes, not just for indexes in use, so the predicate
  // must accept all of them. Bit 10, for instance, lands in byte 1.
  template <typename Predicate>
  static void AddBitmap(Packet& reply, size_t bytes, Predicate isSet) {
    Packet bitmap(bytes);
    for (size_t bit = 0; bit < bytes * 8; ++bit) {
      if (isSet(bit)) bitmap[bit / 8] |= LmBitMask(bit);
    }
    AppendBytes(reply, bitmap);
  }

  // Tasks keep no task or log file of their own, so those names stay empty.
  LmUserEntry UserEntry(size_t index) const {
    const std::optional<User>& user = table_.users()[index];
    if (!user) return {};
    // A user who does not wait shows the full timeout, a waiting one what is left of it. That is
    // rounded up, so 0.2 ms shows as 1, and a deadline that has passed but is not settled yet
    // shows as 0.
    auto left = user->timeout;
    if (!user->wanted.Empty()) {
      left = std::chrono::ceil<std::chrono::milliseconds>(user->deadline -
                                                          std::chrono::steady_clock::now());
    }
    LmUserEntry entry{
        .processId = static_cast<uint16_t>(user->pid),
        .queueCount = static_cast<int16_t>(std::popcount(user->wanted.All() & kAllTypes)),
        .timeoutsLeft = static_cast<int16_t>(std::max<int64_t>(left.count(), 0)),
        .timeout = static_cast<int16_t>(user->timeout.count()),
        .status = kLmUserLive};
    entry.name = user->name;
    entry.address[0] = "local socket";
    entry.address[1] = "pid " + std::to_string(user->pid);  // 16 bits may not hold it
    entry.address[2] = "uid " + std::to_string(user->uid);
    return entry;
  }

  // A file of an unused slot keeps only its index. Otherwise the record names the holder with the
  // lowest index and counts all of them: readers at 3 and 7 give holder 3 and a count of 2.
  LmFileRecord FileRecord(size_t file) const {
    LmFileRecord record{.index = static_cast<int16_t>(file)};
    if (!table_.IsOpen(DatabaseOf(file))) return record;
    record.name = RecordOf(file).lockName;
    record.firstQueueEntry = firstEntries_[file];
    // Goes through the whole table, not just the request's activeUsers, so that lockCount is
    // complete.
    for (size_t index = 0; index < LockTable::kMaxUsers; ++index) {
      const std::optional<User>& user = table_.users()[index];
      if (!user || !Holds(*user, file)) continue;
      if (record.lockCount++ == 0) record.holder = static_cast<int16_t>(index);
      // Each holder overwrites the type, which does no harm: several holders of one file can only
      // be readers.
      record.lockType = static_cast<unsigned char>(ModeOf(*user, &User::held, file));
    }
    return record;
  }

  const LockTable& table_;
  // As the request gave them, which may differ from what Dimensions would say now.
  LmDimensions dimensions_;
  std::vector<LmQueueEntry> queue_;
  std::vector<int16_t> firstEntries_;  // by file
};

}  // namespace

std::optional<Packet> Report(const LockTable& table, const LmStatusRequest& request) {
  Packet reply(kLmReplyHeader);
  // Answered before the check, as this reply depends on the table alone and not on the request's
  // dimensions.
  if (request.code == kLmDimensions) {
    Append(reply, Dimensions(table));
    return reply;
  }
  if (!IsWithinTables(request)) return std::nullopt;

  const Reporter reporter(table, request.dimensions);
  switch (request.code) {
    case kLmGeneralStatus:
      reporter.AddGeneralStatus(reply);
      break;
    case kLmSingleUser:
      reporter.AddSingleUser(reply, request.index);
      break;
    case kLmSingleFile:
      reporter.AddSingleFile(reply, request.index);
      break;
    default:
      return std::nullopt;
  }
  // Fixes the length at what the request's dimensions call for, whatever the sections above added
  // up to.
  reply.resize(LmReplySize(request));
  return reply;
}

}  // namespace tarnel::rdm
