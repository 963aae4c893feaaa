#include "platform/os/posted_message.h"

#include <poll.h>

#include <algorithm>
#include <limits>

#include "platform/os/bytes.h"
#include "platform/os/posix.h"
#include "platform/os/text.h"

namespace tarnel::os {
namespace {

SocketPath PathOf(WindowHandle window) { return SocketPath(Format("window-%04X", window)); }

Descriptor DatagramSocket() {
  return Descriptor(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

}  // namespace

void PostMessage(WindowHandle window, const PostedMessage& message) {
  const SocketPath path = PathOf(window);
  const auto bytes = BytesOf(message);
  ::sendto(DatagramSocket().get(), bytes.data(), bytes.size(), MSG_NOSIGNAL, path.address(),
           path.size());
}

MessageWindow::~MessageWindow() {
  if (path_) path_->UnlinkBound();
}

Error MessageWindow::Create() {
  TARNEL_TRY(MakeRunDirectory());
  socket_ = DatagramSocket();
  TARNEL_TRY(Check(socket_.get()));

  // Starting at the process id keeps a late message for an ended host from reaching the next one.
  constexpr int kHandles = std::numeric_limits<WindowHandle>::max();
  for (int attempt = 0; attempt < kHandles; ++attempt) {
    const auto handle = static_cast<WindowHandle>((::getpid() + attempt) % kHandles + 1);
    SocketPath path = PathOf(handle);
    const Error bound = path.Bind(socket_);
    if (bound == Error::kFileExists) continue;
    TARNEL_TRY(bound);
    handle_ = handle;
    path_ = std::move(path);
    return Error::kNone;
  }
  return Error::kDirectoryFull;
}

std::optional<PostedMessage> MessageWindow::Receive(Milliseconds timeout) {
  return Receive(std::chrono::steady_clock::now() + timeout);
}

std::optional<PostedMessage> MessageWindow::Receive(Deadline deadline) {
  const auto left = [&] {
    const auto time = std::chrono::ceil<Milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max(time.count(), Milliseconds::rep{0}));
  };
  // Senders that keep the queue full must not keep the reader past the deadline either; a look at
  // what is queued is always taken, once.
  pollfd readable{socket_.get(), POLLIN, 0};
  do {
    if (::poll(&readable, 1, left()) <= 0) break;
    // MSG_TRUNC gives the datagram's true size. One of another size is no message.
    PostedMessage message;
    const ssize_t size = ::recv(socket_.get(), &message, sizeof message, MSG_TRUNC);
    if (size == sizeof message) return message;
    if (size < 0) break;
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

}  // namespace tarnel::os
