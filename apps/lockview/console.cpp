/*
 * Talks to the lock manager: logs in, fetches its status tables and sends it kill and terminate
 * requests. Connect must come first, because it opens the task that the other calls use. Status
 * queries run through Query and Fetch, commands through Command, and both end in LockMgrTransact,
 * which also notices a broken connection. Query works on a copy of tables_, so a failed one leaves
 * the last good tables in place.
 */
#include "apps/lockview/console.h"

#include <algorithm>

#include "platform/os/bytes.h"
#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "platform/os/try.h"

namespace tarnel::lockview {
namespace {

// More consoles than a lock manager has room for.
constexpr int kMaxLoginNumber = 999;

// One of the engine's message buffers.
class Message {
 public:
  // The allocation can fail, so valid() has to be asked before bytes() is used: the span has the
  // full size even over a null buffer.
  Message(size_t size, RdmTask& task)
      : task_(task), bytes_(RdmAllocMessage(size, task)), size_(size) {}
  Message(std::span<const std::byte> content, RdmTask& task) : Message(content.size(), task) {
    if (valid()) std::ranges::copy(content, bytes_);
  }
  // The object owns its buffer, and a copy would free it a second time.
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message() { RdmFreeMessage(bytes_, task_); }

  bool valid() const { return bytes_ != nullptr; }
  std::span<std::byte> bytes() const { return {bytes_, size_}; }

 private:
  RdmTask& task_;
  std::byte* bytes_;
  size_t size_;
};

// Only the user and file tables use the index. An unknown code gives false, which Fetch reports as
// a bad message.
bool Take(LmTables& tables, LmStatusCode code, int index, std::span<const std::byte> reply) {
  switch (code) {
    case kLmDimensions:
      return tables.TakeDimensions(reply);
    case kLmGeneralStatus:
      return tables.TakeGeneralStatus(reply);
    case kLmSingleUser:
      return tables.TakeSingleUser(index, reply);
    case kLmSingleFile:
      return tables.TakeSingleFile(index, reply);
  }
  return false;
}

}  // namespace

bool Console::Connect(const Options& options) {
  return Configure(options) == kRdmOk && LockMgrLogin(options.userName) == kRdmOk;
}

RdmStatus Console::Configure(const Options& options) {
  TARNEL_TRY(RdmOpenTask(task_));
  // Name and communication type are set only when the options give them; otherwise the engine's
  // own settings stand.
  if (!options.lockMgrName.empty()) {
    if (const RdmStatus refused = RdmSetLockMgrName(options.lockMgrName, task_)) {
      RdmReportError(refused, task_);
      return refused;
    }
  }
  if (options.commType != kRdmCommNone) TARNEL_TRY(RdmSetCommType(options.commType, task_));
  const RdmStatus status = RdmInitUser(options.userName, task_);
  if (status != kRdmOk && status != kRdmDuplicate) return status;

  // Read back from the engine because the options may have left the type open. Without any type
  // there is no way to reach a lock manager.
  RdmGetParameter(task_, kRdmParamCommType, os::WritableBytesOf(commType_));
  if (commType_ == kRdmCommNone) {
    os::ShowMessageBox(
        {"You must specify a lock manager communication type", os::BoxIcon::kExclamation});
    return kRdmBadArgument;
  }

  os::FixedText<kRdmLockMgrNameSize - 1> name;
  RdmGetParameter(task_, kRdmParamLockMgrName, os::WritableBytesOf(name));
  lockMgrName_ = name.empty() ? kRdmDefaultLockMgr : name.view();
  // The default name has to be passed to the engine too, so that it and lockMgrName_ agree.
  return name.empty() ? RdmSetLockMgrName(lockMgrName_, task_) : kRdmOk;
}

// Tries the plain name first and then numbers it while the id is taken: ADMIN, ADMIN1, ADMIN2 and
// so on up to 999. Any other status, good or bad, ends the loop.
RdmStatus Console::LockMgrLogin(std::string_view userName) {
  RdmStatus status = kRdmUserIdTaken;
  for (int number = 0; number <= kMaxLoginNumber && status == kRdmUserIdTaken; ++number) {
    const std::string suffix = number == 0 ? "" : std::to_string(number);
    // The stem gives way to the number, so the id never exceeds kRdmMaxUserId. With the suffix 10,
    // for instance, it may use two characters fewer than the maximum.
    const std::string_view stem = os::Cut(userName, kRdmMaxUserId - suffix.size());
    status = RdmSetUserId(std::string(stem) + suffix, task_);
    if (status == kRdmOk) status = RdmLockMgrLogin(task_);
  }
  if (status == kRdmNoLockManager || status == kRdmAccessDenied) RdmReportError(status, task_);
  return status;
}

void Console::LockMgrLogout() { RdmLockMgrLogout(task_); }

RdmStatus Console::LockMgrTransact(LmMessageType type, std::span<const std::byte> request,
                                   std::span<std::byte> reply) {
  RdmStatus status = RdmConnectionState(task_);
  if (status == kRdmOk) status = RdmSendRequest(type, request, reply, task_);
  // Checked again after the request, which may itself have lost the connection. The name changes
  // so that later messages show the loss.
  if (RdmConnectionState(task_) != kRdmOk) lockMgrName_ = "<broken connection>";
  return status;
}

RdmStatus Console::Fetch(LmStatusCode code, int index, LmTables& tables) {
  // The dimensions go into the request and into the size of the reply, so they must be current
  // before any other table is fetched.
  const LmStatusRequest content{
      .code = code, .index = static_cast<uint16_t>(index), .dimensions = tables.dimensions()};
  const Message request(os::BytesOf(content), task_);
  const Message reply(LmReplySize(content), task_);
  if (!request.valid() || !reply.valid()) {
    os::ShowMessageBox({.caption = "Out of memory!!!"});
    return kRdmBadMessage;
  }
  TARNEL_TRY(LockMgrTransact(LM_STATUS, request.bytes(), reply.bytes()));
  return Take(tables, code, index, reply.bytes()) ? kRdmOk : kRdmBadMessage;
}

RdmStatus Console::Query(LmStatusCode code, int index) {
  LmTables updated = tables_;
  // Fetched anew for every query, because the tables may have changed size since the last one.
  TARNEL_TRY(Fetch(kLmDimensions, 0, updated));
  if (code != kLmDimensions) TARNEL_TRY(Fetch(code, index, updated));
  tables_ = std::move(updated);
  return kRdmOk;
}

RdmStatus Console::QueryDimensions() { return Query(kLmDimensions, 0); }
RdmStatus Console::QueryGeneralStatus() { return Query(kLmGeneralStatus, 0); }
RdmStatus Console::QuerySingleUser(int user) { return Query(kLmSingleUser, user); }
RdmStatus Console::QuerySingleFile(int file) { return Query(kLmSingleFile, file); }

// The failure text is a callback because it is built only after the request has failed. The
// terminate message then shows the lock manager's name as the transaction left it.
bool Console::Command(LmMessageType type, std::span<const std::byte> request,
                      const std::function<std::string()>& failure) {
  const Message message(request, task_);
  if (!message.valid()) {
    os::ShowMessageBox({"Not enough memory for this task", os::BoxIcon::kStop});
    return false;
  }
  if (LockMgrTransact(type, message.bytes(), {}) == kRdmOk) return true;
  os::ShowMessageBox({.caption = failure()});
  return false;
}

bool Console::KillUser(std::string_view name) {
  LmKillRequest request;
  // Drops leading blanks, so two blanks and BOB become BOB. For a name of blanks only the search
  // finds nothing, and the minimum turns that into the length, which gives an empty name where
  // substr would otherwise throw.
  request.userName = name.substr(std::min(name.find_first_not_of(' '), name.size()));
  return Command(LM_KILLUSER, os::BytesOf(request),
                 [&] { return "ERROR: User name not in User Table; User = " + std::string(name); });
}

bool Console::TerminateLockMgr() {
  return Command(LM_TERMINATE, os::BytesOf(LmTerminateRequest{}), [this] {
    return "ERROR: lock manager " + lockMgrName_ + " not responding to terminate message";
  });
}

}  // namespace tarnel::lockview
