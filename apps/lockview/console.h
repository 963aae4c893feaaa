// The console's conversation with the lock manager.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "apps/lockview/options.h"
#include "apps/lockview/tables.h"
#include "platform/rdm/console.h"

namespace tarnel::lockview {

// One engine task, and the tables that its queries fill. Its end logs out.
class Console {
 public:
  // Sets the task up and logs in; false when the program cannot go on.
  bool Connect(const Options& options);

  // While the name is taken, tries it with the numbers from 1 behind it. A lock manager that can
  // be neither reached nor started, or that this user may not reach, is reported in a box.
  RdmStatus LockMgrLogin(std::string_view userName);
  void LockMgrLogout();

  // A query that fails leaves the tables as they were.
  RdmStatus QueryDimensions();
  RdmStatus QueryGeneralStatus();
  RdmStatus QuerySingleUser(int user);
  RdmStatus QuerySingleFile(int file);

  // A failure of these two is shown in a box.
  bool KillUser(std::string_view name);
  bool TerminateLockMgr();

  const LmTables& tables() const { return tables_; }

  // "<broken connection>" once a request has met one.
  const std::string& lockMgrName() const { return lockMgrName_; }

  bool CanKillUser() const { return commType_ != kRdmCommG; }
  bool CanShutDown() const { return commType_ != kRdmCommG && commType_ != kRdmCommI; }

 private:
  RdmStatus Configure(const Options& options);
  RdmStatus LockMgrTransact(LmMessageType type, std::span<const std::byte> request,
                            std::span<std::byte> reply);
  RdmStatus Query(LmStatusCode code, int index);
  RdmStatus Fetch(LmStatusCode code, int index, LmTables& tables);
  bool Command(LmMessageType type, std::span<const std::byte> request,
               const std::function<std::string()>& failure);

  RdmTask task_;
  RdmCommType commType_ = kRdmCommNone;
  std::string lockMgrName_;
  LmTables tables_;
};

}  // namespace tarnel::lockview
