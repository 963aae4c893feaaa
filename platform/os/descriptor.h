// An owned file descriptor.
#pragma once

#include <unistd.h>

#include <utility>

namespace tarnel::os {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  // The source is left with -1, so only one of the two closes the number.
  Descriptor(Descriptor&& other) noexcept : number_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    // `previous` closes the old file on return. In a self-move, Release has already left -1 here,
    // so nothing is closed and the number is kept.
    const Descriptor previous(std::exchange(number_, other.Release()));
    return *this;
  }
  ~Descriptor() {
    if (valid()) ::close(number_);
  }

  bool valid() const { return number_ >= 0; }
  int get() const { return number_; }

  // Leaves closing to the caller.
  int Release() { return std::exchange(number_, -1); }

 private:
  int number_ = -1;
};

}  // namespace tarnel::os
