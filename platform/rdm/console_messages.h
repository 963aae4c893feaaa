// The messages between a console and the lock manager, byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/os/fixed_text.h"

namespace tarnel {

enum LmMessageType : uint16_t {
  LM_TERMINATE = 12,  // LmTerminateRequest; no reply
  LM_KILLUSER = 15,   // LmKillRequest; no reply
  LM_STATUS = 16,     // LmStatusRequest; the reply is kLmReplyHeader unused bytes and a report
};

// The reports. Every count in one comes from the dimensions in the request, and all but the first
// end with the lock queue and one unused byte.
enum LmStatusCode : uint16_t {
  // LmDimensions.
  kLmDimensions = 0,
  // LmCounters; an LmUserRecord per active user; an LmFileRecord per open file.
  kLmGeneralStatus = 1,
  // LmUserEntry; file bitmaps of what is open, locked, pending; an LmUserFileRecord per open file.
  kLmSingleUser = 2,
  // LmFileDetail; user bitmaps of who has it open, locked; an LmUserName per active user.
  kLmSingleFile = 3,
};

enum LmUserStatus : int16_t { kLmUserEmpty = 0, kLmUserLive = 1, kLmUserDead = 2 };

inline constexpr size_t kLmReplyHeader = 50;
inline constexpr int16_t kLmNone = -1;    // no user, no queue entry, not recovering
inline constexpr char kLmLockFree = 'f';  // otherwise kRdmReadLock or kRdmWriteLock

using LmUserName = os::FixedText<15>;
using LmFileName = os::FixedText<13>;

// The tables may have gaps: every entry in use lies below `activeUsers` or `openFiles`.
struct LmDimensions {
  uint16_t userTableSize = 0;
  uint16_t fileTableSize = 0;
  uint16_t queueEntries = 0;
  uint16_t activeUsers = 0;
  uint16_t openFiles = 0;
  uint16_t userBitmapBytes = 0;
  uint16_t fileBitmapBytes = 0;
  std::array<std::byte, 4> unused{};
};

struct LmStatusRequest {
  LmStatusCode code = kLmDimensions;
  uint16_t index = 0;  // of the single user or file
  std::array<std::byte, 16> unused{};
  LmDimensions dimensions;
};

struct LmKillRequest {
  os::FixedText<79> userName{};
};

struct LmTerminateRequest {
  std::byte unused{};
};

struct LmCounters {
  uint32_t requests = 0;  // messages of any kind
  uint32_t replies = 0;   // likewise
  uint32_t granted = 0;   // this and the rest count groups of locks
  uint32_t rejected = 0;  // refused without a wait
  uint32_t timedOut = 0;  // refused after a wait
  uint32_t freed = 0;
};

struct LmUserRecord {
  int16_t index = 0;
  LmUserName name{};
  int16_t timeoutsLeft = 0;
  int16_t queueCount = 0;
  int16_t status = kLmUserEmpty;
  int16_t recovering = kLmNone;
  LmFileName logFile{};
};

struct LmFileRecord {
  int16_t index = 0;
  LmFileName name{};  // empty: not in use
  int16_t lockType = kLmLockFree;
  int16_t lockCount = 0;
  int16_t holder = kLmNone;
  int16_t firstQueueEntry = kLmNone;
};

struct LmUserEntry {
  LmUserName name{};
  uint16_t processId = 0;
  int16_t queueCount = 0;
  int16_t timeoutsLeft = 0;  // milliseconds, like the timeout
  int16_t timeout = 0;
  int16_t status = kLmUserEmpty;
  int16_t recovering = kLmNone;
  os::FixedText<47> taskFile{};
  os::FixedText<47> logFile{};
  std::array<os::FixedText<39>, 3> address{};
};

struct LmUserFileRecord {
  LmFileName name{};
  char lockType = kLmLockFree;
  std::byte unused1{};
  int8_t firstQueueEntry = kLmNone;
  std::byte unused2{};
};

struct LmFileDetail {
  os::FixedText<255> name{};
  int16_t lockType = kLmLockFree;
  int16_t firstQueueEntry = kLmNone;
};

struct LmQueueEntry {
  int16_t requestType = 0;
  int16_t user = kLmNone;
  int16_t next = kLmNone;
};

static_assert(sizeof(LmDimensions) == 18);
static_assert(sizeof(LmStatusRequest) == 38 && offsetof(LmStatusRequest, dimensions) == 20);
static_assert(sizeof(LmKillRequest) == 80 && sizeof(LmTerminateRequest) == 1);
static_assert(sizeof(LmCounters) == 24);
static_assert(sizeof(LmUserRecord) == 40 && offsetof(LmUserRecord, logFile) == 26);
static_assert(sizeof(LmFileRecord) == 24 && offsetof(LmFileRecord, lockType) == 16);
static_assert(sizeof(LmUserEntry) == 244 && offsetof(LmUserEntry, taskFile) == 28);
static_assert(sizeof(LmUserFileRecord) == 18);
static_assert(offsetof(LmUserFileRecord, firstQueueEntry) == 16);
static_assert(sizeof(LmFileDetail) == 260 && sizeof(LmQueueEntry) == 6);

// The size of the reply to `request`; 0 for an unknown status code.
constexpr size_t LmReplySize(const LmStatusRequest& request) {
  const LmDimensions& d = request.dimensions;
  const size_t frame = kLmReplyHeader + d.queueEntries * sizeof(LmQueueEntry) + 1;
  switch (request.code) {
    case kLmDimensions:
      return kLmReplyHeader + sizeof(LmDimensions);
    case kLmGeneralStatus:
      return frame + sizeof(LmCounters) + d.activeUsers * sizeof(LmUserRecord) +
             d.openFiles * sizeof(LmFileRecord);
    case kLmSingleUser:
      return frame + sizeof(LmUserEntry) + size_t{3} * d.fileBitmapBytes +
             d.openFiles * sizeof(LmUserFileRecord);
    case kLmSingleFile:
      return frame + sizeof(LmFileDetail) + size_t{2} * d.userBitmapBytes +
             d.activeUsers * sizeof(LmUserName);
  }
  return 0;
}

// A bitmap holds one bit per table index, the most significant bit of each byte first.
constexpr size_t LmBitmapBytes(size_t bits) { return (bits + 7) / 8; }
constexpr std::byte LmBitMask(size_t index) { return std::byte{0x80} >> (index % 8); }

}  // namespace tarnel
