/*
 * Mirrors the lock manager's tables from its replies and answers the views' questions about them.
 * TakeDimensions has to succeed first, since the other Take methods size their reads and check
 * indexes by its numbers. Each of those reads its records in reply order through Reader and ends
 * in TakeQueue, which checks the links. The queries go through User, File and Chain, which turn
 * unusable indexes into blank entries or an early end.
 */
#include "apps/lockview/tables.h"

#include <algorithm>
#include <utility>

#include "platform/os/bytes.h"
#include "platform/os/text.h"

namespace tarnel::lockview {
namespace {

constexpr size_t kMaxWaitingList = 255;

template <size_t... N>
bool AreTerminated(const os::FixedText<N>&... texts) {
  // Looks for a zero byte in the whole storage of each text, so a text that fills its array to the
  // last byte is refused.
  return ((std::ranges::count(os::BytesOf(texts), std::byte{0}) > 0) && ...);
}

// A table that has to grow starts afresh. None ever shrinks.
template <typename Entry>
void Grow(std::vector<Entry>& table, size_t size) {
  // A table longer than the current dimensions does no harm, because IsUser and IsFile go by
  // dimensions_ and not by the vector's size.
  if (size > table.size()) table.assign(size, Entry{});
}

}  // namespace

bool TestBit(const Bitmap& bitmap, int n) {
  // The sign is tested first: -1 / 8 is 0 and would pass the size check.
  return n >= 0 && n / 8 < std::ssize(bitmap) && (bitmap[n / 8] & LmBitMask(n)) != std::byte{0};
}

int CountBits(const Bitmap& bitmap, int n) {
  int count = 0;
  for (int bit = 0; bit < n; ++bit) count += TestBit(bitmap, bit) ? 1 : 0;
  return count;
}

bool IsPresent(const LmUserEntry& user) {
  return user.status != kLmUserEmpty && user.status != kLmUserDead &&
         user.status != kUserNotReported;
}

std::string_view StatusWord(const LmUserEntry& user) {
  // The range check also catches kUserNotReported, which is -1 and must not index the words.
  return user.status >= 0 && user.status < std::ssize(LmStatusWords) ? LmStatusWords[user.status]
                                                                     : "";
}

std::string_view RecoveringWord(const LmUserEntry& user) {
  if (user.status == kLmUserEmpty) return "";
  return user.recovering == kLmNone ? "No" : "Yes";
}

// Reads a reply from its report on. What a reply that is too short lacks is left as it was.
class LmTables::Reader {
 public:
  explicit Reader(std::span<const std::byte> reply) : rest_(reply) { Skip(kLmReplyHeader); }

  template <os::Storable Record>
  Record Next() {
    Record record{};
    Fill(os::WritableBytesOf(record));
    return record;
  }

  void NextBitmap(Bitmap& bitmap, size_t bytes) {
    bitmap.resize(bytes);
    Fill(bitmap);
  }

  bool complete() const { return complete_; }

 private:
  std::span<const std::byte> Skip(size_t size) {
    // One short read fails all later ones. With 10 bytes left, a request for 12 fails, and a
    // following one for 4 gets nothing either, so no record is read from the wrong place.
    if (size > rest_.size()) complete_ = false;
    if (!complete_) return {};
    // exchange hands back the old span, whose first bytes are the result, while rest_ already
    // starts behind them.
    return std::exchange(rest_, rest_.subspan(size)).first(size);
  }

  void Fill(std::span<std::byte> bytes) { std::ranges::copy(Skip(bytes.size()), bytes.begin()); }

  std::span<const std::byte> rest_;
  bool complete_ = true;
};

bool LmTables::TakeDimensions(std::span<const std::byte> reply) {
  Reader reader(reply);
  dimensions_ = reader.Next<LmDimensions>();
  // The tables grow before the checks, so their storage covers the bounds that IsUser and IsFile
  // take from dimensions_.
  Grow(users_, dimensions_.userTableSize);
  Grow(files_, dimensions_.fileTableSize);
  // The active counts must fit the tables because TakeSingleUser and TakeSingleFile take that many
  // entries from the front, and the bitmaps must have a bit for each of them.
  return reader.complete() && dimensions_.activeUsers <= dimensions_.userTableSize &&
         dimensions_.openFiles <= dimensions_.fileTableSize &&
         LmBitmapBytes(dimensions_.activeUsers) <= dimensions_.userBitmapBytes &&
         LmBitmapBytes(dimensions_.openFiles) <= dimensions_.fileBitmapBytes;
}

bool LmTables::TakeGeneralStatus(std::span<const std::byte> reply) {
  Reader reader(reply);
  counters_ = reader.Next<LmCounters>();

  // Users missing from the report keep their old details, but IsPresent no longer counts them. If
  // 3 of 10 are reported, 7 stay marked.
  for (LmUserEntry& user : users_) user.status = kUserNotReported;
  for (int i = 0; i < dimensions_.activeUsers; ++i) {
    const auto record = reader.Next<LmUserRecord>();
    if (!IsUser(record.index) || !AreTerminated(record.name, record.logFile)) return false;
    // Only the fields of the general record are replaced; the others, such as taskFile and the
    // addresses, stay from the last single-user report.
    LmUserEntry& user = users_[record.index];
    user.name = record.name;
    user.timeoutsLeft = record.timeoutsLeft;
    user.queueCount = record.queueCount;
    user.status = record.status;
    user.recovering = record.recovering;
    user.logFile = record.logFile.view();
  }

  // Files, unlike users, are wiped, so one that is not reported has no name and File gives a blank
  // entry for it.
  std::ranges::fill(files_, LmFileEntry{});
  for (int i = 0; i < dimensions_.openFiles; ++i) {
    const auto record = reader.Next<LmFileRecord>();
    const LmFileEntry file{record.name, static_cast<char>(record.lockType), record.lockCount,
                           record.holder, record.firstQueueEntry};
    // The holder matters only while the file is locked; for a free file it may hold any number.
    if (!IsFile(record.index) || !AreTerminated(file.name) ||
        (file.IsLocked() && (!IsUser(file.holder) || file.lockCount < 0))) {
      return false;
    }
    files_[record.index] = file;
  }
  // Every slot is checked, and slots not in use pass because File gives them kLmNone as first
  // link.
  return TakeQueue(reader, 0, dimensions_.fileTableSize);
}

bool LmTables::TakeSingleUser(int index, std::span<const std::byte> reply) {
  Reader reader(reply);
  const auto user = reader.Next<LmUserEntry>();
  if (!IsUser(index) || !AreTerminated(user.name, user.taskFile, user.logFile, user.address[0],
                                       user.address[1], user.address[2])) {
    return false;
  }
  users_[index] = user;

  for (Bitmap* bitmap : {&filesOpen_, &filesLocked_, &filesPending_}) {
    reader.NextBitmap(*bitmap, dimensions_.fileBitmapBytes);
  }
  // These records carry no index: the nth belongs to file n. Holder and lock count stay from the
  // general report.
  for (LmFileEntry& file : std::span(files_).first(dimensions_.openFiles)) {
    const auto record = reader.Next<LmUserFileRecord>();
    if (!AreTerminated(record.name)) return false;
    file.name = record.name;
    file.lockType = record.lockType;
    file.firstQueueEntry = int16_t{record.firstQueueEntry};
  }
  return TakeQueue(reader, 0, dimensions_.openFiles);
}

bool LmTables::TakeSingleFile(int index, std::span<const std::byte> reply) {
  Reader reader(reply);
  const auto detail = reader.Next<LmFileDetail>();
  if (!IsFile(index) || !AreTerminated(detail.name)) return false;
  singleFileName_ = detail.name.str();
  files_[index].lockType = static_cast<char>(detail.lockType);
  files_[index].firstQueueEntry = detail.firstQueueEntry;

  for (Bitmap* bitmap : {&usersOpen_, &usersLocking_}) {
    reader.NextBitmap(*bitmap, dimensions_.userBitmapBytes);
  }
  for (LmUserEntry& user : std::span(users_).first(dimensions_.activeUsers)) {
    user.name = reader.Next<LmUserName>();
    if (!AreTerminated(user.name)) return false;
    // This one has logged in since its entry was last reported, and would show without a name.
    if (user.status == kLmUserEmpty && !user.name.empty()) user.status = kLmUserLive;
  }
  // Only the chain of this file is checked, as the end of the range is exclusive.
  return TakeQueue(reader, index, index + 1);
}

bool LmTables::TakeQueue(Reader& reader, int firstFile, int endFile) {
  // Sized before any link is checked, since IsQueueEntry goes by the size of queue_.
  queue_.resize(dimensions_.queueEntries);
  for (LmQueueEntry& entry : queue_) entry = reader.Next<LmQueueEntry>();

  // Entries that no chain reaches may hold anything.
  const auto isLink = [this](int link) { return link == kLmNone || IsQueueEntry(link); };
  for (int file = firstFile; file < endFile; ++file) {
    if (!isLink(File(file).firstQueueEntry)) return false;
    // Chain stops before a bad link, so the entry carrying it is the last one returned and its
    // next is refused here. A loop is accepted: 2 to 5 and back to 2 yields just 2 and 5.
    for (const LmQueueEntry& entry : Chain(file)) {
      if (!IsUser(entry.user) || !isLink(entry.next)) return false;
    }
  }
  return reader.complete();
}

std::vector<LmQueueEntry> LmTables::Chain(int file) const {
  std::vector<LmQueueEntry> chain;
  // Marking visited entries bounds the walk by the queue's size, even when links form a loop.
  std::vector<bool> visited(queue_.size());
  for (int link = File(file).firstQueueEntry; IsQueueEntry(link) && !visited[link];
       link = chain.back().next) {
    visited[link] = true;
    chain.push_back(queue_[link]);
  }
  return chain;
}

int64_t LmTables::TotalLocks() const {
  // Widening the first operand makes both additions run in 64 bits.
  return int64_t{counters_.granted} + counters_.rejected + counters_.timedOut;
}

LmUserEntry LmTables::User(int index) const {
  constexpr uint16_t kNoProcess = 65535;
  // An entry marked kUserNotReported is still returned with its old details; only an empty one is
  // replaced by the blank.
  if (IsUser(index) && users_[index].status != kLmUserEmpty) return users_[index];
  return {.processId = kNoProcess};
}

LmFileEntry LmTables::File(int index) const {
  return IsFile(index) && files_[index].InUse() ? files_[index] : LmFileEntry{};
}

std::string LmTables::HolderName(int file) const {
  const LmFileEntry entry = File(file);
  return entry.IsLocked() ? User(entry.holder).name.str() : "";
}

std::string LmTables::WaitingList(int file) const {
  if (!File(file).IsLocked()) return "";
  std::string list;
  // Two blanks follow each name, the last included, and they count towards the limit.
  for (const LmQueueEntry& entry : Chain(file)) list.append(User(entry.user).name.view()) += "  ";
  return std::string(os::Cut(list, kMaxWaitingList));
}

char LmTables::PendingType(int file, int user) const {
  const std::vector<LmQueueEntry> chain = Chain(file);
  // The first match wins if the user is queued more than once.
  const auto entry = std::ranges::find(chain, user, &LmQueueEntry::user);
  return entry == chain.end() ? ' ' : static_cast<char>(entry->requestType);
}

int LmTables::QueueLength(int file) const { return static_cast<int>(Chain(file).size()); }

int LmTables::QueueItems() const {
  int items = 0;
  // Counts what the chains reach, so the sum can be below the number of entries in queue_.
  for (int file = 0; file < dimensions_.openFiles; ++file) items += QueueLength(file);
  return items;
}

}  // namespace tarnel::lockview
