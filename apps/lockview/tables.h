// The console's mirror of the lock manager's tables.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rdm/console_messages.h"

namespace tarnel::lockview {

using Bitmap = std::vector<std::byte>;

// A bit beyond the bitmap is not set.
bool TestBit(const Bitmap& bitmap, int n);
int CountBits(const Bitmap& bitmap, int n);

inline constexpr std::array<std::string_view, 7> LmStatusWords = {
    "Empty   ", "Live    ", "Dead    ", "RecOther", "Recover ", "RecMe   ", "ExLock  "};

// The status of a user entry that the last general report did not fill.
inline constexpr int16_t kUserNotReported = -1;

bool IsPresent(const LmUserEntry& user);
std::string_view StatusWord(const LmUserEntry& user);
std::string_view RecoveringWord(const LmUserEntry& user);

struct LmFileEntry {
  LmFileName name;
  char lockType = ' ';
  int16_t lockCount = 0;
  int16_t holder = kLmNone;
  int16_t firstQueueEntry = kLmNone;

  bool InUse() const { return !name.empty(); }
  bool IsLocked() const { return InUse() && lockType != kLmLockFree; }
};

class LmTables {
 public:
  // These take a whole reply; the last three, one to a request made with dimensions(). They answer
  // false when anything in it is out of bounds, and then leave tables that are of no further use.
  bool TakeDimensions(std::span<const std::byte> reply);
  bool TakeGeneralStatus(std::span<const std::byte> reply);
  bool TakeSingleUser(int index, std::span<const std::byte> reply);
  bool TakeSingleFile(int index, std::span<const std::byte> reply);

  const LmDimensions& dimensions() const { return dimensions_; }
  const LmCounters& counters() const { return counters_; }
  int64_t TotalLocks() const;

  // Any index may be asked for. An entry that is empty, or not there, has no texts and no numbers.
  LmUserEntry User(int index) const;
  LmFileEntry File(int index) const;

  std::string HolderName(int file) const;
  std::string WaitingList(int file) const;
  char PendingType(int file, int user) const;  // A blank when the user does not wait for it.
  int QueueLength(int file) const;
  int QueueItems() const;

  // From the last report on a single user...
  const Bitmap& filesOpen() const { return filesOpen_; }
  const Bitmap& filesLocked() const { return filesLocked_; }
  const Bitmap& filesPending() const { return filesPending_; }

  // ...and on a single file.
  const std::string& singleFileName() const { return singleFileName_; }
  const Bitmap& usersOpen() const { return usersOpen_; }
  const Bitmap& usersLocking() const { return usersLocking_; }

 private:
  class Reader;

  bool IsUser(int index) const { return index >= 0 && index < dimensions_.userTableSize; }
  bool IsFile(int index) const { return index >= 0 && index < dimensions_.fileTableSize; }
  bool IsQueueEntry(int index) const { return index >= 0 && index < std::ssize(queue_); }

  // Takes the queue, with which every report ends, and checks the chains of these files.
  bool TakeQueue(Reader& reader, int firstFile, int endFile);

  // The file's queue entries in order. It ends before a link that leads back or astray.
  std::vector<LmQueueEntry> Chain(int file) const;

  LmDimensions dimensions_;
  LmCounters counters_;
  std::vector<LmUserEntry> users_;
  std::vector<LmFileEntry> files_;
  std::vector<LmQueueEntry> queue_;
  Bitmap filesOpen_, filesLocked_, filesPending_;
  Bitmap usersOpen_, usersLocking_;
  std::string singleFileName_;
};

}  // namespace tarnel::lockview
