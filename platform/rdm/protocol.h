// What passes between a task and the lock manager. A request is one packet: a 16-bit type and its
// body. The answer is one packet: a status and the reply, if any. A task waits for each answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/rdm/console_messages.h"
#include "platform/rdm/schema.h"

namespace tarnel::rdm {

inline constexpr size_t kMaxRequest = 256;
inline constexpr size_t kMaxReply = 65535;

// The types beside LmMessageType.
enum TaskMessage : uint16_t {
  kLogin = 1,         // LoginRequest; it comes before every other message
  kLogout = 2,        // the connection is closed after the answer
  kOpenDatabase = 3,  // DatabaseId
  kLock = 4,          // LockRequest; answered when it is granted or has waited long enough
  kFreeLocks = 5,
  kConfirm = 6,  // answered at all only while the user still has its locks
};

struct LoginRequest {
  LmUserName name{};
  int16_t timeoutMs = 0;
};

// The database's directory, however a task spells its path.
struct DatabaseId {
  uint64_t device = 0;
  uint64_t inode = 0;

  bool operator==(const DatabaseId&) const = default;
};

constexpr uint32_t TypeBit(RdmRecordType type) { return 1U << (type - kRdmRecords.front().type); }
inline constexpr uint32_t kAllTypes = (1U << kRdmRecords.size()) - 1;

// The right to change the database. It is locked like a further record type, along with every
// write lock, so there is one writer at a time.
inline constexpr uint32_t kWriterBit = 1U << 31;

// Locks in one database, as TypeBit masks.
struct LockSet {
  uint32_t read = 0;
  uint32_t write = 0;

  uint32_t All() const { return read | write; }
  bool Empty() const { return All() == 0; }
  bool Covers(LockSet other) const {
    return (other.read & ~All()) == 0 && (other.write & ~write) == 0;
  }
  bool ConflictsWith(LockSet other) const {
    return (write & other.All()) != 0 || (read & other.write) != 0;
  }
  void Add(LockSet other) {
    read |= other.read;
    write |= other.write;
  }
};

struct LockRequest {
  LockSet locks;
  int32_t timeoutMs = 0;
};

// The switch with which a task starts the lock manager.
inline constexpr const char* kOnDemandSwitch = "--on-demand";

// The exit code of a lock manager that failed for another reason than a running one, and that is
// not worth starting again soon.
inline constexpr int kManagerCannotListen = 3;

}  // namespace tarnel::rdm
