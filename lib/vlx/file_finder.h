// Enumerating the files that match a list of wildcard patterns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/wildcard.h"

namespace tarnel {

class VlxFileFinder {
 public:
  // `patterns` are paths with wildcards, joined by "!".
  explicit VlxFileFinder(std::string_view patterns, uint16_t attributes = os::kFindFiles)
      : patternList_(patterns), attributes_(attributes) {}

  // The same for patterns that all lie in `directory`, whose own name may then hold a "!".
  static VlxFileFinder In(std::string_view directory, std::string_view patterns);

  // Gives the next bare file name in `out`, or an empty one at the end. A pattern's directory is
  // listed when its turn comes. One that cannot be read ends the search short of its end: that
  // call and every later one give the failure.
  os::Error Next(std::string& out);

  // Whether a directory could not be read, which ended the search.
  bool Failed() const { return failure_ != os::Error::kNone; }

 private:
  std::string directory_;
  std::string patternList_;  // The patterns not yet started.
  uint16_t attributes_;
  std::vector<std::string> found_;
  size_t next_ = 0;
  os::Error failure_ = os::Error::kNone;
};

}  // namespace tarnel
