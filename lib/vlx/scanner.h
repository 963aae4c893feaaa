// Reads a text from left to right.
#pragma once

#include <string_view>

namespace tarnel {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  std::string_view rest() const { return rest_; }

  // Consumes the next character if it is `c`.
  bool Take(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Consumes the run, which may be empty, of characters that are among `characters`.
  std::string_view TakeRun(std::string_view characters) {
    const std::string_view run = rest_.substr(0, rest_.find_first_not_of(characters));
    rest_.remove_prefix(run.size());
    return run;
  }

  std::string_view TakeDigits() { return TakeRun("0123456789"); }
  void SkipBlanks() { TakeRun(" "); }

 private:
  std::string_view rest_;
};

}  // namespace tarnel
