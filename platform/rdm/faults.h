// The fault seam of the record engine: tests stand between the callers and the real engine to
// count calls and to give statuses that it cannot be brought to give.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rdm/status.h"

namespace tarnel {

// Every call that answers a status: RdmCall::kName stands for RdmName.
enum class RdmCall : uint8_t {
  kOpenTask,
  kCloseTask,
  kSetErrorCallback,
  kSetUserId,
  kSetPath28,
  kSetPath29,
  kSetPath30,
  kSetPath31,
  kSetPath138,
  kOption70,
  kOption71,
  kSetPages,
  kSetMaxFiles,
  kOrdinal134,
  kSetCommType,
  kSetting109,
  kOpenDatabase,
  kCloseDatabase,
  kCreateDatabase,
  kCopyFile,
  kGetCurrent,
  kSetCurrent,
  kOrdinal129,
  kReadRecord,
  kRecordFirst,
  kRecordLast,
  kRecordSet,
  kRecordNext,
  kRecordPrev,
  kSetOwner,
  kSetCurrentMember,
  kSetFirst,
  kSetLast,
  kSetNext,
  kSetPrev,
  kMemberCount,
  kKeyFind,
  kKeyFirst,
  kKeyLast,
  kKeyNext,
  kKeyPrev,
  kKeyRead,
  kCreateRecord,
  kWriteRecord,
  kDelete,
  kConnect,
  kLockGroup,
  kFreeAllLocks,
  kBeginTransaction,
  kEndTransaction,
  kAbortTransaction,
  kGetParameter,
  kInitUser,
  kSetLockMgrName,
  kLockMgrLogin,
  kLockMgrLogout,
  kSendRequest,
  kConnectionState,
};

// While one exists, every engine call of the process passes through it. They nest: the youngest
// takes the calls.
class RdmInterceptor {
 public:
  RdmInterceptor();
  RdmInterceptor(const RdmInterceptor&) = delete;
  RdmInterceptor& operator=(const RdmInterceptor&) = delete;
  virtual ~RdmInterceptor();

  // Answers the call's status. `engine` carries the call out; it need not be called.
  virtual RdmStatus Intercept(RdmCall call, const std::function<RdmStatus()>& engine) = 0;

  // Null when there is none.
  static RdmInterceptor* Active();

 private:
  RdmInterceptor* previous_;
};

}  // namespace tarnel
