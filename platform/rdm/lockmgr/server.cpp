#include "platform/rdm/lockmgr/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/lockmgr/reports.h"

namespace tarnel::rdm {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough to serve programs that are run one after the other.
constexpr std::chrono::seconds kLinger{1};

constexpr size_t kMaxClients = 2 * LockTable::kMaxUsers;

int PollTimeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

os::Descriptor CatchTermination() {
  sigset_t signals;
  ::sigemptyset(&signals);
  ::sigaddset(&signals, SIGTERM);
  ::sigaddset(&signals, SIGINT);
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  return os::Descriptor(::signalfd(-1, &signals, SFD_CLOEXEC));
}

// Programs that bind or remove the name take turns in the run directory.
os::Error TakeRunTurn(os::Descriptor& turn) {
  turn = os::Descriptor(::open(os::RunDirectory().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  TARNEL_TRY(os::Check(turn.get()));
  return os::TakeTurn(turn);
}

}  // namespace

// Somebody may have removed the name while we listened, and a successor have taken it: then it
// stays. The listener closes first, so that no successor ever listens beside it, and the turn keeps
// one from taking the name before it is gone. Without the turn, the name stays, as that of a dead
// lock manager, for the next one to replace.
Server::~Server() {
  if (!path_) return;
  os::Descriptor turn;
  const os::Error taken = TakeRunTurn(turn);
  listener_ = {};
  if (taken == os::Error::kNone) path_->UnlinkBound();
}

os::Error Server::Listen() {
  signals_ = CatchTermination();
  TARNEL_TRY(os::MakeDirectories(os::RootDirectory()));
  TARNEL_TRY(os::MakeRunDirectory());

  // Lock managers that start together take turns to see whether the name is left by a dead one.
  os::Descriptor turn;
  TARNEL_TRY(TakeRunTurn(turn));
  // Only proof that nobody listens frees the name. A full queue is enough to tell that one lives.
  Reach reach = Reach::kConnected;
  ConnectTo(name_, reach, {});
  switch (reach) {
    case Reach::kConnected:
      return os::Error::kFileExists;
    case Reach::kForbidden:
      return os::Error::kAccessDenied;  // One that this user may not reach may live.
    case Reach::kSilent:
      return os::Error::kLockViolation;
    case Reach::kNobody:
      break;
  }

  listener_ = os::Descriptor(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  os::SocketPath path(SocketName(name_));
  TARNEL_TRY(path.Unlink());
  const os::Error bound = path.Bind(listener_);
  // Under the turn, only a program that takes none can have made the name since.
  TARNEL_TRY(bound == os::Error::kFileExists ? os::Error::kSharingViolation : bound);
  path_ = std::move(path);
  return os::Check(::listen(listener_.get(), SOMAXCONN));
}

void Server::Run(Lifetime lifetime) {
  Clock::time_point lastUsed = Clock::now();
  while (!terminated_) {
    const bool idle = lifetime == Lifetime::kWhileUsed && !table_.HasUsers();
    if (idle && Clock::now() >= lastUsed + kLinger) return;
    Serve(idle ? lastUsed + kLinger : table_.NextDeadline());
    if (!idle) lastUsed = Clock::now();
  }
}

void Server::Serve(std::optional<Clock::time_point> deadline) {
  std::vector<pollfd> events;
  for (const Client& client : clients_) events.push_back({client.socket.get(), POLLIN});
  events.push_back({listener_.get(), POLLIN});
  events.push_back({signals_.get(), POLLIN});
  if (::poll(events.data(), events.size(), PollTimeout(deadline)) < 0) return;

  // The dead go first: whoever asks in the same round must not meet their locks or their names.
  auto event = events.begin();
  for (Client& client : clients_) {
    if ((event++->revents & (POLLHUP | POLLERR)) != 0) Drop(client);
  }
  event = events.begin();
  for (Client& client : clients_) {
    if (event++->revents != 0 && client.socket.valid()) Receive(client);
  }
  Settle();
  clients_.remove_if([](const Client& client) { return !client.socket.valid(); });

  if (event++->revents != 0) Accept();
  if (event->revents != 0) terminated_ = true;
}

void Server::Accept() {
  os::Descriptor socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!socket.valid()) return;
  // Connections that never log in must not keep others out.
  if (clients_.size() == kMaxClients) {
    clients_.erase(std::ranges::find(clients_, std::optional<size_t>(), &Client::user));
  }
  clients_.push_back({std::move(socket)});
}

void Server::Receive(Client& client) {
  std::array<std::byte, kMaxRequest> buffer;
  const ssize_t size = ::recv(client.socket.get(), buffer.data(), buffer.size(), MSG_TRUNC);
  if (size < 0 || size > std::ssize(buffer)) return Drop(client);
  auto body = std::span<const std::byte>(buffer).first(static_cast<size_t>(size));
  const std::optional<uint16_t> type = Take<uint16_t>(body);
  if (!type) return Drop(client);
  ++table_.counters().requests;

  if (const std::optional<size_t> user = client.user) {
    if (!table_.UserAt(*user).wanted.Empty()) return Drop(client);  // It spoke out of turn.
    return Dispatch(client, *user, *type, body);
  }
  const auto request = Parse<LoginRequest>(body);
  if (*type != kLogin || !request) return Drop(client);
  Answer(client, Login(client, *request));
}

void Server::Dispatch(Client& client, size_t user, uint16_t type, std::span<const std::byte> body) {
  switch (type) {
    case kOpenDatabase:
      if (const auto id = Parse<DatabaseId>(body)) {
        return Answer(client, table_.OpenDatabase(user, *id));
      }
      break;
    case kLock:
      if (const auto request = Parse<LockRequest>(body)) {
        if (const auto status = table_.Request(user, *request, Clock::now()))
          Answer(client, *status);
        return;
      }
      break;
    case kFreeLocks:
      table_.Free(user);
      return Answer(client, kRdmOk);
    case kConfirm:
      return Answer(client, kRdmOk);
    case kLogout:
      Answer(client, kRdmOk);
      return Drop(client);
    case LM_STATUS:
      if (const auto request = Parse<LmStatusRequest>(body)) {
        if (const auto reply = Report(table_, *request)) return Answer(client, kRdmOk, *reply);
      }
      break;
    case LM_KILLUSER:
      if (const auto request = Parse<LmKillRequest>(body)) return Kill(client, *request);
      break;
    case LM_TERMINATE:
      if (Parse<LmTerminateRequest>(body)) {
        terminated_ = true;
        return Answer(client, kRdmOk);
      }
      break;
    default:
      break;
  }
  Answer(client, kRdmBadMessage);
}

RdmStatus Server::Login(Client& client, const LoginRequest& request) {
  if (request.name.empty()) return kRdmBadMessage;
  ucred peer{};
  socklen_t size = sizeof peer;
  ::getsockopt(client.socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size);
  size_t user = 0;
  TARNEL_TRY(table_.Login(
      {request.name.str(), peer.pid, peer.uid, std::chrono::milliseconds(request.timeoutMs)},
      user));
  client.user = user;
  return kRdmOk;
}

void Server::Kill(Client& client, const LmKillRequest& request) {
  const std::optional<size_t> user = table_.FindUser(request.userName);
  if (!user) return Answer(client, kRdmUnknownUser);
  // Another user is gone before the answer says so; a console that removes itself, just after.
  Client& victim = ClientOf(*user);
  if (&victim != &client) Drop(victim);
  Answer(client, kRdmOk);
  Drop(victim);
}

void Server::Answer(Client& client, RdmStatus status, std::span<const std::byte> reply) {
  Packet packet;
  Append(packet, status);
  AppendBytes(packet, reply);
  if (::send(client.socket.get(), packet.data(), packet.size(), MSG_NOSIGNAL) < 0) {
    return Drop(client);
  }
  ++table_.counters().replies;
}

void Server::Drop(Client& client) {
  client.socket = {};
  if (const auto user = std::exchange(client.user, std::nullopt)) table_.Remove(*user);
}

// An answer may find its client dead, which frees further locks.
void Server::Settle() {
  for (bool decided = true; decided;) {
    const std::vector<LockTable::Decision> decisions = table_.Settle(Clock::now());
    for (const auto& [user, status] : decisions) Answer(ClientOf(user), status);
    decided = !decisions.empty();
  }
}

Server::Client& Server::ClientOf(size_t user) {
  return *std::ranges::find(clients_, std::optional(user), &Client::user);
}

}  // namespace tarnel::rdm
