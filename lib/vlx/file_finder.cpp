#include "lib/vlx/file_finder.h"

#include <algorithm>

#include "platform/os/path.h"

namespace tarnel {

VlxFileFinder VlxFileFinder::In(std::string_view directory, std::string_view patterns) {
  VlxFileFinder finder(patterns);
  finder.directory_ = directory;
  return finder;
}

bool VlxFileFinder::Next(std::string& out) {
  while (next_ == found_.size()) {
    if (patternList_.empty()) return false;
    const size_t end = std::min(patternList_.find('!'), patternList_.size());
    found_ = os::FindFiles(os::JoinPath(directory_, patternList_.substr(0, end)), attributes_);
    next_ = 0;
    patternList_.erase(0, end + 1);
  }
  out = std::move(found_[next_++]);
  return true;
}

}  // namespace tarnel
