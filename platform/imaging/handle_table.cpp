#include "platform/imaging/handle_table.h"

namespace tarnel::imaging {

std::unordered_map<Handle, std::any>& HandleTable() {
  static std::unordered_map<Handle, std::any> table;
  return table;
}

Handle Register(std::any object) {
  static Handle last = 0;
  HandleTable().emplace(++last, std::move(object));
  return last;
}

size_t LiveHandleCount() { return HandleTable().size(); }

}  // namespace tarnel::imaging
