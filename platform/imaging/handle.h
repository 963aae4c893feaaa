// Handles, by which the layer's objects travel through messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace tarnel::imaging {

// Names an image, a stream, a settings block, a global block or a graphics object. Zero is none.
// No value is given out twice, so a stale handle, or one of the wrong kind, fails and harms
// nothing.
using Handle = intptr_t;

// How many objects are alive: the way to find one that was never freed.
size_t LiveHandleCount();

// Frees its handle through `Free`, unless it was released.
template <auto Free>
class Owned {
 public:
  explicit Owned(Handle handle = 0) : handle_(handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (handle_) Free(handle_);
  }

  Handle get() const { return handle_; }

  // For a call that makes an object in a slot. No handle may be owned yet.
  Handle& slot() { return handle_; }

  Handle Release() { return std::exchange(handle_, 0); }

 private:
  Handle handle_;
};

}  // namespace tarnel::imaging
