// Messages posted to the window of another program.
//
// Window handle H is the Unix datagram socket $TARNEL_ROOT/run/window-HHHH.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/clock.h"
#include "platform/os/descriptor.h"
#include "platform/os/error.h"
#include "platform/os/socket_path.h"

namespace tarnel::os {

using WindowHandle = uint16_t;

// One datagram.
struct PostedMessage {
  uint16_t message = 0;
  uint16_t wordParam = 0;
  int32_t longParam = 0;

  bool operator==(const PostedMessage&) const = default;
};
static_assert(sizeof(PostedMessage) == 8);

// Never blocks. A window that is missing, or whose queue is full, misses the message.
void PostMessage(WindowHandle window, const PostedMessage& message);

// The receiving end, as a host has it.
class MessageWindow {
 public:
  MessageWindow() = default;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;
  ~MessageWindow();

  // Takes a free handle, which is never 0. To be called once.
  Error Create();
  WindowHandle handle() const { return handle_; }

  using Deadline = std::chrono::steady_clock::time_point;

  // The next message, waiting at most `timeout` of real time for it, or until `deadline`. Neither
  // datagrams that are no message nor senders that keep the queue full put that end off: past it,
  // one datagram at the most is read.
  std::optional<PostedMessage> Receive(Milliseconds timeout = {});
  std::optional<PostedMessage> Receive(Deadline deadline);

 private:
  Descriptor socket_;
  std::optional<SocketPath> path_;
  WindowHandle handle_ = 0;
};

}  // namespace tarnel::os
