// A hash map from texts to 32-bit values.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Keys are compared exactly. The order of iteration is fixed: bucket by bucket, the newest key of a
// bucket first.
class CMapStringToDWORD {
 public:
  // A place in the iteration; 0 is behind the last association. A change of the map spoils it.
  using Position = uint64_t;
  static constexpr Position kBeforeStart = ~Position{0};

  // The name of the class.
  static constexpr std::string_view GetRuntimeClass() { return "CMapStringToDWORD"; }

  // Sets the number of buckets of an empty map.
  void InitHashTable(size_t size);

  size_t GetCount() const { return count_; }
  bool Lookup(std::string_view key, uint32_t& value) const;

  // A new key starts at 0. The reference is good until its key is removed.
  uint32_t& operator[](std::string_view key);

  bool RemoveKey(std::string_view key);
  void RemoveAll();

  Position GetStartPosition() const { return count_ == 0 ? 0 : kBeforeStart; }

  // Gives the association at `position`, which is not 0, and advances it.
  void GetNextAssoc(Position& position, std::string& key, uint32_t& value) const;

 private:
  struct Association {
    std::string key;
    uint32_t value = 0;
  };
  using Chain = std::forward_list<Association>;
  static constexpr size_t kDefaultBuckets = 17;

  size_t BucketOf(std::string_view key) const;
  Position FirstFrom(size_t bucket) const;

  std::vector<Chain> buckets_{kDefaultBuckets};
  size_t count_ = 0;
};

}  // namespace tarnel
