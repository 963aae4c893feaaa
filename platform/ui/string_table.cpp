/*
 * Keeps a list of the tables now alive and searches it for numbered texts.
 */
#include "platform/ui/string_table.h"

#include <vector>

namespace tarnel::ui {
namespace {

// The newest first.
std::vector<const std::span<const StringEntry>*>& Tables() {
  // Made on first use, so a static table in any file can register during start-up and still finds
  // the list when it is destroyed.
  static std::vector<const std::span<const StringEntry>*> tables;
  return tables;
}

}  // namespace

StringTable::StringTable(std::span<const StringEntry> entries) : entries_(entries) {
  Tables().insert(Tables().begin(), &entries_);
}

StringTable::~StringTable() { std::erase(Tables(), &entries_); }

std::string LoadString(StringId id) {
  for (const auto* table : Tables()) {
    for (const StringEntry& entry : *table) {
      if (entry.id == id) return std::string(entry.text);
    }
  }
  return {};
}

std::string FormatString(StringId id, std::initializer_list<std::string_view> inserts) {
  const std::string format = LoadString(id);
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    // "%2" gives 1, the second insert. A character below '1' wraps to a huge number and fails the
    // test, as does the terminator read after a final '%', so the '%' is kept.
    const auto insert = static_cast<size_t>(format[i + 1] - '1');
    if (format[i] == '%' && insert < inserts.size()) {
      text += std::data(inserts)[insert];
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace tarnel::ui
