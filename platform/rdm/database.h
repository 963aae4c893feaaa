// A task's open database: its records and currency, its locks and its transaction.
#pragma once

#include <chrono>
#include <span>
#include <string_view>

#include "platform/rdm/cursor.h"
#include "platform/rdm/directory_hold.h"
#include "platform/rdm/lock_client.h"
#include "platform/rdm/rdm.h"

namespace tarnel::rdm {

class Database {
 public:
  RdmStatus Open(std::string_view directory, DirectoryHold::Kind kind);

  // Completes the opening of a shared database. `manager` is logged in and outlives this object.
  RdmStatus ShareThrough(LockClient& manager);

  Cursor& cursor() { return cursor_; }

  RdmStatus Lock(std::span<const RdmLockRequest> requests, std::chrono::milliseconds timeout);
  RdmStatus FreeLocks();

  RdmStatus Begin();
  RdmStatus Commit();
  RdmStatus Abort();

  // Comes before every change: there must be a transaction, and this task must be the writer.
  RdmStatus AdmitChange(std::chrono::milliseconds timeout);

 private:
  RdmStatus Acquire(LockSet locks, std::chrono::milliseconds timeout);
  void Release();
  void SetHeld(LockSet locks);

  DirectoryHold hold_;
  Store store_;
  Workspace workspace_{store_};
  Cursor cursor_{workspace_};

  LockClient* manager_ = nullptr;  // Null when the task has the database to itself.
  LockSet held_;
  bool inTransaction_ = false;
};

}  // namespace tarnel::rdm
