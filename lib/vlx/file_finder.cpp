/*
 * Works through the pattern list one pattern at a time: Next hands out the names already found and
 * lists another directory only when they run out.
 */
#include "lib/vlx/file_finder.h"

#include <algorithm>

#include "platform/os/path.h"

namespace tarnel {

VlxFileFinder VlxFileFinder::In(std::string_view directory, std::string_view patterns) {
  VlxFileFinder finder(patterns);
  finder.directory_ = directory;
  return finder;
}

os::Error VlxFileFinder::Next(std::string& out) {
  out.clear();
  while (next_ == found_.size() && failure_ == os::Error::kNone) {
    if (patternList_.empty()) return os::Error::kNone;
    // The last pattern may have no "!" behind it; uncapped, npos + 1 would be 0 and erase nothing.
    const size_t end = std::min(patternList_.find('!'), patternList_.size());
    failure_ =
        os::FindFiles(os::JoinPath(directory_, patternList_.substr(0, end)), attributes_, found_);
    next_ = 0;
    patternList_.erase(0, end + 1);
  }
  if (failure_ != os::Error::kNone) return failure_;
  out = std::move(found_[next_++]);
  return os::Error::kNone;
}

}  // namespace tarnel
