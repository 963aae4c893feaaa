// A task with shorthands, for the tests and the benchmark of the engine.
#pragma once

#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/try.h"
#include "platform/rdm/rdm.h"
#include "tests/support/fresh_database.h"
#include "tests/support/process.h"

namespace tarnel::test {

// Its records hold two numbers, at their start and their end. The first is the key of most types.
struct Numbers {
  int32_t key = 0;
  int32_t value = 0;

  bool operator==(const Numbers&) const = default;
};

class EngineClient {
 public:
  static constexpr int16_t kLongWaitMs = 30000;

  RdmStatus Open(std::string_view user, std::string_view directory = kDatabaseDirectory,
                 std::string_view mode = "s") {
    return OpenDatabaseAs(user, task, directory, mode);
  }

  RdmStatus Lock(std::initializer_list<RdmLockRequest> requests) {
    return RdmLockGroup(std::span(requests), task, 0);
  }

  // The two sides of a write lock that one process holds and another waits for, each the body of
  // a process of its own. The holder keeps a new record {1, 1} of `type` uncommitted until the
  // lock manager removes it, and answers 0 when its commit then fails as it must. The waiter
  // stores {2, 2} as soon as it may, and answers the status.
  static int HoldUntilRemoved(RdmRecordType type) {
    EngineClient client;
    TARNEL_TRY(client.Open("HOLDER"));
    TARNEL_TRY(client.BeginWriting(type));
    TARNEL_TRY(client.Create(type, {1, 1}));
    WaitUntil([&] { return RdmConnectionState(client.task) != kRdmOk; });
    return client.Commit() == kRdmConnectionLost ? 0 : 1;
  }
  static int WaitAndStore(RdmRecordType type) {
    EngineClient client;
    TARNEL_TRY(client.Open("WAITER"));
    TARNEL_TRY(RdmSetting109(kLongWaitMs, client.task));
    return client.Store(type, {2, 2});
  }

  RdmStatus Begin() { return RdmBeginTransaction("test", task); }
  RdmStatus Commit() { return RdmEndTransaction(task); }

  RdmStatus BeginWriting(RdmRecordType type) {
    TARNEL_TRY(Begin());
    return Lock({{type, kRdmWriteLock}});
  }

  RdmStatus Create(RdmRecordType type, Numbers numbers = {}) {
    return RdmCreateRecord(type, Record(type, numbers), task, 0);
  }

  RdmStatus Write(RdmRecordType type, Numbers numbers) {
    return RdmWriteRecord(type, Record(type, numbers), task, 0);
  }

  RdmStatus Read(RdmRecordType type, Numbers& numbers) {
    buffer_.resize(RdmRecord(type).size);
    TARNEL_TRY(RdmReadRecord(type, buffer_, task, 0));
    std::memcpy(&numbers.key, buffer_.data(), sizeof(int32_t));
    std::memcpy(&numbers.value, &buffer_[buffer_.size() - sizeof(int32_t)], sizeof(int32_t));
    return kRdmOk;
  }

  RdmStatus ReadFirst(RdmRecordType type, Numbers& numbers) {
    TARNEL_TRY(RdmRecordFirst(type, task, 0));
    return Read(type, numbers);
  }

  // Creates a record in a transaction of its own.
  RdmStatus Store(RdmRecordType type, Numbers numbers = {}) {
    TARNEL_TRY(BeginWriting(type));
    TARNEL_TRY(Create(type, numbers));
    return Commit();
  }

  // 0 when there is none.
  RdmAddress Current() {
    RdmAddress address = 0;
    RdmGetCurrent(address, task, 0);
    return address;
  }

  // The records of a type, as far as they can be read.
  std::vector<Numbers> All(RdmRecordType type) {
    std::vector<Numbers> all;
    for (RdmStatus status = RdmRecordFirst(type, task, 0);
         status == kRdmOk && Read(type, all.emplace_back()) == kRdmOk;) {
      status = RdmRecordNext(task, 0);
    }
    return all;
  }

  RdmTask task;

 private:
  std::span<const std::byte> Record(RdmRecordType type, Numbers numbers) {
    buffer_.assign(RdmRecord(type).size, std::byte{0});
    std::memcpy(buffer_.data(), &numbers.key, sizeof(int32_t));
    std::memcpy(&buffer_[buffer_.size() - sizeof(int32_t)], &numbers.value, sizeof(int32_t));
    return buffer_;
  }

  std::vector<std::byte> buffer_;
};

}  // namespace tarnel::test
