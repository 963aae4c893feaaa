#include "lib/vlx/file_finder.h"

#include <algorithm>

namespace tarnel {

bool VlxFileFinder::Next(std::string& out) {
  while (next_ == found_.size()) {
    if (patternList_.empty()) return false;
    const size_t end = std::min(patternList_.find('!'), patternList_.size());
    found_ = os::FindFiles(patternList_.substr(0, end), attributes_);
    next_ = 0;
    patternList_.erase(0, end + 1);
  }
  out = std::move(found_[next_++]);
  return true;
}

}  // namespace tarnel
