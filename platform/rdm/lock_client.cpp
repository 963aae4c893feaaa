#include "platform/rdm/lock_client.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <array>
#include <string>

#include "platform/os/path.h"
#include "platform/os/posix.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/packet.h"
#include "platform/rdm/protocol.h"

namespace tarnel::rdm {
namespace {

// A lock manager that has just been found, or started, may be ending at that very moment.
constexpr int kStartAttempts = 4;

// It lies beside the product's programs, and in ../bin as seen from tests and benchmarks.
std::string ManagerProgram() {
  const std::string directory = os::ParentOf(os::ProgramFile());
  const std::string beside = directory + "lockmgr";
  return ::access(beside.c_str(), X_OK) == 0 ? beside : directory + "../bin/lockmgr";
}

// Returns when the lock manager listens, or has given up. It inherits none of our files: whoever
// reads our output must not wait for its end. False when it could not listen, but for a running
// one, or did not start: starting it again soon would only fail the same way.
bool StartManager(std::string_view manager) {
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  for (const int number : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    ::posix_spawn_file_actions_addopen(&files, number, "/dev/null", O_RDWR, 0);
  }
  ::posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

  std::string program = ManagerProgram();
  std::string onDemand = kOnDemandSwitch;
  std::string name(manager);
  const std::array<char*, 4> arguments = {program.data(), onDemand.data(), name.data(), nullptr};
  pid_t starter = 0;
  int status = -1;
  if (::posix_spawn(&starter, program.c_str(), &files, nullptr, arguments.data(), environ) == 0) {
    os::Uninterrupted([&] { return ::waitpid(starter, &status, 0); });
  }
  ::posix_spawn_file_actions_destroy(&files);
  return WIFEXITED(status) && WEXITSTATUS(status) != kManagerCannotListen;
}

}  // namespace

RdmStatus LockClient::Login(std::string_view manager, const LoginRequest& request) {
  Reach reach = Reach::kConnected;
  RdmStatus status = TryLogin(manager, request, reach);
  bool worthATry = true;
  // Only proof that nobody listens lets a task start one: a lock manager that lives and does not
  // answer keeps its users' locks until it goes on, and a second one would grant them again.
  for (int attempt = 0; status == kRdmNoLockManager && reach != Reach::kSilent && worthATry &&
                        attempt < kStartAttempts;
       ++attempt) {
    // One that hung up may be ending: the next look tells.
    if (reach == Reach::kNobody) worthATry = StartManager(manager);
    status = TryLogin(manager, request, reach);
  }
  return status;
}

RdmStatus LockClient::LoginIfRunning(std::string_view manager, const LoginRequest& request) {
  Reach reach = Reach::kConnected;
  return TryLogin(manager, request, reach);
}

RdmStatus LockClient::TryLogin(std::string_view manager, const LoginRequest& request,
                               Reach& reach) {
  Logout();
  socket_ = ConnectTo(manager, reach);
  // A manager that this user may not reach, none that this user starts would let in either.
  if (reach == Reach::kForbidden) return kRdmAccessDenied;
  bool unanswered = false;
  const RdmStatus status = Ask(kLogin, os::BytesOf(request), {}, {}, unanswered);
  if (unanswered) reach = Reach::kSilent;
  if (status != kRdmOk) Disconnect();
  return status == kRdmConnectionLost ? kRdmNoLockManager : status;
}

void LockClient::Logout() {
  Exchange(kLogout);
  Disconnect();
}

RdmStatus LockClient::Disconnect() {
  socket_ = {};
  return kRdmConnectionLost;
}

bool LockClient::AwaitInput(std::chrono::milliseconds timeout) const {
  pollfd input{.fd = socket_.get(), .events = POLLIN};
  return os::Uninterrupted([&] { return ::poll(&input, 1, static_cast<int>(timeout.count())); }) >
         0;
}

RdmStatus LockClient::State() {
  // The lock manager never speaks unasked, so any input is the end of the connection.
  return socket_.valid() && !AwaitInput({}) ? kRdmOk : Disconnect();
}

RdmStatus LockClient::Exchange(uint16_t type, std::span<const std::byte> request,
                               std::span<std::byte> reply, std::chrono::milliseconds delay) {
  bool unanswered = false;
  return Ask(type, request, reply, delay, unanswered);
}

RdmStatus LockClient::Ask(uint16_t type, std::span<const std::byte> request,
                          std::span<std::byte> reply, std::chrono::milliseconds delay,
                          bool& unanswered) {
  if (!socket_.valid()) return kRdmConnectionLost;
  if (sizeof type + request.size() > kMaxRequest) return kRdmBadMessage;
  Packet packet;
  Append(packet, type);
  AppendBytes(packet, request);
  const ssize_t sent = os::Uninterrupted(
      [&] { return ::send(socket_.get(), packet.data(), packet.size(), MSG_NOSIGNAL); });
  if (sent != std::ssize(packet)) return Disconnect();
  unanswered = !AwaitInput(delay + kManagerPatience);
  if (unanswered) return Disconnect();

  RdmStatus status = kRdmOk;
  std::array<iovec, 2> parts = {{{&status, sizeof status}, {reply.data(), reply.size()}}};
  msghdr answer{.msg_iov = parts.data(), .msg_iovlen = parts.size()};
  const ssize_t size = ::recvmsg(socket_.get(), &answer, MSG_TRUNC | MSG_DONTWAIT);
  if (size < static_cast<ssize_t>(sizeof status)) return Disconnect();
  TARNEL_TRY(status);
  return static_cast<size_t>(size) == sizeof status + reply.size() ? kRdmOk : kRdmBadMessage;
}

}  // namespace tarnel::rdm
