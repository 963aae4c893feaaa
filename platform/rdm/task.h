// What lies behind a task block, and the frame of every engine call.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>

#include "platform/rdm/database.h"
#include "platform/rdm/faults.h"
#include "platform/rdm/lock_client.h"
#include "platform/rdm/packet.h"
#include "platform/rdm/rdm.h"

namespace tarnel::rdm {

struct Task {
  RdmStatus SetUserId(std::string_view id);
  RdmStatus Login();

  RdmErrorCallback callback = nullptr;
  std::string userId;
  std::string directory;
  std::string managerName;  // Empty: the default.
  RdmCommType commType = kRdmCommS;
  std::chrono::milliseconds lockTimeout{300};

  LockClient manager;
  std::unique_ptr<Database> database;
  std::list<Packet> messages;
};

// Runs `body` through the fault seam.
template <typename Body>
RdmStatus Intercepted(RdmCall call, Body body) {
  RdmInterceptor* interceptor = RdmInterceptor::Active();
  return interceptor == nullptr ? body() : interceptor->Intercept(call, body);
}

// Runs `body` on the open task, and tells the error callback of a failure.
template <typename Body>
RdmStatus OnTask(RdmCall call, RdmTask& task, Body body) {
  const RdmStatus status = Intercepted(
      call, [&]() -> RdmStatus { return task.state ? body(*task.state) : kRdmNotOpen; });
  if (status < 0 && task.state && task.state->callback != nullptr) {
    task.state->callback(status, RdmStatusText(status));
  }
  return status;
}

}  // namespace tarnel::rdm
