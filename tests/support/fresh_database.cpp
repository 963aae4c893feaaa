/*
 * Creates a capture database, opens it for further users, and ends the lock manager through a
 * client login of its own.
 */
#include "tests/support/fresh_database.h"

#include <stdexcept>

#include "platform/os/bytes.h"
#include "platform/os/try.h"
#include "platform/rdm/lock_client.h"
#include "tests/support/process.h"

namespace tarnel::test {

void StopLockManager(std::string_view name) {
  rdm::LockClient client;
  if (client.LoginIfRunning(name, {LmUserName("(end of test)")}) != kRdmOk) return;
  client.Exchange(LM_TERMINATE, os::BytesOf(LmTerminateRequest{}));
  // The termination is only a request, so this polls until the client's own connection is no
  // longer in order.
  WaitUntil([&] { return client.State() != kRdmOk; });
}

FreshDatabase::FreshDatabase(std::string_view directory) {
  const RdmStatus status = RdmCreateDatabase(directory);
  if (status != kRdmOk) throw std::runtime_error(RdmStatusText(status));
}

RdmStatus OpenDatabaseAs(std::string_view user, RdmTask& task, std::string_view directory,
                         std::string_view mode) {
  // The user and the path are set in the task, so it is opened first.
  TARNEL_TRY(RdmOpenTask(task));
  TARNEL_TRY(RdmSetUserId(user, task));
  TARNEL_TRY(RdmSetPath28(directory, task));
  return RdmOpenDatabase(kRdmDatabaseName, mode, task);
}

}  // namespace tarnel::test
