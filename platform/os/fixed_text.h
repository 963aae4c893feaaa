// The text field of a fixed-size record.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/text.h"

namespace tarnel::os {

// Fills all of `field`: as much of `text` as leaves room for a terminator, then zeros. `text` may
// point into `field`.
void FillField(std::span<char> field, std::string_view text);

// At most N bytes of text in N + 1 bytes. A longer text is cut without notice. Bytes that came from
// a file may lack their terminator; the text then ends with its N bytes.
template <size_t N>
class [[gnu::packed]] FixedText {
 public:
  static constexpr size_t kCapacity = N;

  FixedText() = default;
  explicit FixedText(std::string_view text) { FillField(bytes_, text); }

  FixedText& operator=(std::string_view text) {
    FillField(bytes_, text);
    return *this;
  }

  std::string_view view() const { return {bytes_, std::find(bytes_, bytes_ + N, '\0')}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }
  bool empty() const { return bytes_[0] == '\0'; }

  bool operator==(const FixedText& other) const { return view() == other.view(); }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  char bytes_[N + 1] = {};
};

}  // namespace tarnel::os
