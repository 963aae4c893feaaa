/*
 * Keeps a task's user id, cut to the engine's limit, and logs on to the lock manager with it;
 * Login refuses an empty id.
 */
#include "platform/rdm/task.h"

#include "platform/os/text.h"
#include "platform/rdm/console.h"

namespace tarnel::rdm {

RdmStatus Task::SetUserId(std::string_view id) {
  if (id.empty()) return kRdmBadArgument;
  userId = os::Cut(id, kRdmMaxUserId);
  return kRdmOk;
}

RdmStatus Task::Login() {
  if (userId.empty()) return kRdmBadArgument;
  return manager.Login(managerName.empty() ? kRdmDefaultLockMgr : managerName,
                       {LmUserName(userId), static_cast<int16_t>(lockTimeout.count())});
}

}  // namespace tarnel::rdm
