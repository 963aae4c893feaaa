// The program's numbered texts. Needs no Qt, so that the libraries can look texts up.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tarnel::ui {

using StringId = uint16_t;

struct StringEntry {
  StringId id;
  std::string_view text;
};

// Adds `entries`, which must outlive it, to the program's strings for as long as it lives. Of two
// tables that hold one id, the later holds.
class StringTable {
 public:
  explicit StringTable(std::span<const StringEntry> entries);
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;
  ~StringTable();

 private:
  std::span<const StringEntry> entries_;
};

// The string, or an empty text when no table holds the id.
std::string LoadString(StringId id);

// The string with "%1", "%2" and so on replaced by the inserts.
std::string FormatString(StringId id, std::initializer_list<std::string_view> inserts);

}  // namespace tarnel::ui
