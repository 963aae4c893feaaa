// The engine calls of a console: logging in to the lock manager without a database, and
// exchanging the messages of console_messages.h with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/rdm/console_messages.h"
#include "platform/rdm/rdm.h"

namespace tarnel {

// The lock manager of every task that names no other.
inline constexpr std::string_view kRdmDefaultLockMgr = "lockmgr";
inline constexpr size_t kRdmLockMgrNameSize = 48;  // with the NUL

enum RdmParameter : int16_t {
  kRdmParamCommType = 73,     // an RdmCommType
  kRdmParamLockMgrName = 76,  // kRdmLockMgrNameSize bytes; empty until a name is set
};

// Copies a parameter of the task to the start of `value`, which must have room for it.
RdmStatus RdmGetParameter(RdmTask& task, RdmParameter id, std::span<std::byte> value);

// Prepares the task for a console user: the name becomes its user id.
RdmStatus RdmInitUser(std::string_view name, RdmTask& task);

// The name becomes part of a file name, so one with a path separator is refused.
RdmStatus RdmSetLockMgrName(std::string_view name, RdmTask& task);

// Hands a status to the task's error callback; without one, shows it in a message box.
void RdmReportError(RdmStatus status, RdmTask& task);

// Starts the lock manager when it does not run. kRdmUserIdTaken, kRdmNoLockManager, and
// kRdmAccessDenied when this user may not reach it.
RdmStatus RdmLockMgrLogin(RdmTask& task);
RdmStatus RdmLockMgrLogout(RdmTask& task);

// A zero-filled buffer that lives until it is freed or the task is closed; null when no message
// can have that size.
std::byte* RdmAllocMessage(size_t size, RdmTask& task);
void RdmFreeMessage(std::byte* message, RdmTask& task);

// Sends the request and waits for the answer. A reply that would not fill `reply` exactly is
// kRdmBadMessage.
RdmStatus RdmSendRequest(LmMessageType type, std::span<const std::byte> request,
                         std::span<std::byte> reply, RdmTask& task);

// kRdmOk while the task is logged in and its lock manager has not let go of it.
RdmStatus RdmConnectionState(RdmTask& task);

}  // namespace tarnel
