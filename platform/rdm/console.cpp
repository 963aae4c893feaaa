/*
 * Carries out the console calls on the state behind a task handle. Calls that return a status pass
 * a lambda to OnTask, together with the code of the call, and the lambda works on the state or on
 * its lock manager connection. Error reports and message buffers look at the task's state
 * directly, since those calls have no status to return.
 */
#include "platform/rdm/console.h"

#include <algorithm>

#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/task.h"

namespace tarnel {
namespace {

using rdm::OnTask;
using rdm::Task;
using enum RdmCall;

RdmStatus CopyOut(std::span<const std::byte> parameter, std::span<std::byte> value) {
  // A larger buffer is accepted, and its bytes beyond the parameter stay as they were.
  if (value.size() < parameter.size()) return kRdmBadArgument;
  std::ranges::copy(parameter, value.begin());
  return kRdmOk;
}

}  // namespace

RdmStatus RdmGetParameter(RdmTask& task, RdmParameter id, std::span<std::byte> value) {
  return OnTask(kGetParameter, task, [&](const Task& state) {
    switch (id) {
      case kRdmParamCommType:
        return CopyOut(os::BytesOf(state.commType), value);
      case kRdmParamLockMgrName:
        // The name goes out as a fixed field of 48 bytes, 47 characters and the NUL, so a smaller
        // buffer is refused even for a short name.
        return CopyOut(os::BytesOf(os::FixedText<kRdmLockMgrNameSize - 1>(state.managerName)),
                       value);
    }
    return kRdmBadArgument;
  });
}

RdmStatus RdmInitUser(std::string_view name, RdmTask& task) {
  return OnTask(kInitUser, task, [&](Task& state) { return state.SetUserId(name); });
}

RdmStatus RdmSetLockMgrName(std::string_view name, RdmTask& task) {
  return OnTask(kSetLockMgrName, task, [&](Task& state) {
    if (!rdm::IsManagerName(name)) return kRdmBadArgument;
    state.managerName = name;
    return kRdmOk;
  });
}

void RdmReportError(RdmStatus status, RdmTask& task) {
  // The state is tested first, because a task without one can still have an error to report; it
  // then gets the message box.
  if (task.state && task.state->callback != nullptr) {
    task.state->callback(status, RdmStatusText(status));
  } else {
    os::ShowMessageBox(
        {os::Format("Database error %d: %s.", status, RdmStatusText(status)), os::BoxIcon::kStop});
  }
}

// The login of an open database is its own: a new one would seem to hold the locks of the old.
RdmStatus RdmLockMgrLogin(RdmTask& task) {
  return OnTask(kLockMgrLogin, task,
                [](Task& state) { return state.database ? kRdmAlreadyOpen : state.Login(); });
}

RdmStatus RdmLockMgrLogout(RdmTask& task) {
  return OnTask(kLockMgrLogout, task, [](Task& state) {
    state.manager.Logout();
    return kRdmOk;
  });
}

std::byte* RdmAllocMessage(size_t size, RdmTask& task) {
  // Refusing a size of zero gives each buffer bytes, and so an address, of its own, by which it is
  // freed later.
  if (!task.state || size == 0 || size > rdm::kMaxReply) return nullptr;
  return task.state->messages.emplace_back(size).data();
}

void RdmFreeMessage(std::byte* message, RdmTask& task) {
  if (!task.state) return;
  // Matching by address makes null, or a pointer from another task, a call without effect.
  task.state->messages.remove_if([&](const rdm::Packet& own) { return own.data() == message; });
}

RdmStatus RdmSendRequest(LmMessageType type, std::span<const std::byte> request,
                         std::span<std::byte> reply, RdmTask& task) {
  return OnTask(kSendRequest, task,
                [&](Task& state) { return state.manager.Exchange(type, request, reply); });
}

RdmStatus RdmConnectionState(RdmTask& task) {
  return OnTask(kConnectionState, task, [](Task& state) { return state.manager.State(); });
}

}  // namespace tarnel
