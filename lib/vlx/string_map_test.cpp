/*
 * Checks lookup, removal and iteration order with keys whose buckets are known.
 */
#include "lib/vlx/string_map.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

std::string Listing(const CMapStringToDWORD& map) {
  std::string listing;
  for (auto position = map.GetStartPosition(); position != 0;) {
    std::string key;
    uint32_t value = 0;
    map.GetNextAssoc(position, key, value);
    listing += key + '=' + std::to_string(value) + ' ';
  }
  return listing;
}

TEST(StringMapTest, KeepsValuesByExactKeyInBucketOrder) {
  // With 17 buckets "D" and "U" share the first, "a" is in bucket 12 and "A" in 14.
  CMapStringToDWORD map;
  // Held across three insertions to show that they leave the reference valid.
  uint32_t& first = map["A"];
  map["D"] = 2;
  map["a"] = 3;
  ++map["U"];
  first = 9;
  EXPECT_EQ(&map["A"], &first);
  // "U" was added after "D", so it comes first in their bucket.
  EXPECT_EQ(Listing(map), "U=1 D=2 a=3 A=9 ");

  EXPECT_FALSE(map.RemoveKey("d"));
  EXPECT_TRUE(map.RemoveKey("D"));
  uint32_t value = 0;
  EXPECT_FALSE(map.Lookup("D", value));
  EXPECT_TRUE(map.Lookup("a", value));
  EXPECT_EQ(value, 3U);
  EXPECT_EQ(map.GetCount(), 3U);

  map.RemoveAll();
  EXPECT_EQ(Listing(map), "");
  map.InitHashTable(2);
  // With two buckets "B" (66) falls into the first and "A" (65) into the second.
  map["A"] = map["B"] = 1;
  EXPECT_EQ(Listing(map), "B=1 A=1 ");
}

}  // namespace
}  // namespace tarnel
