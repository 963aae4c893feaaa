// The objects behind the handles. Private to the layer.
#pragma once

#include <any>
#include <unordered_map>

#include "platform/imaging/handle.h"

namespace tarnel::imaging {

std::unordered_map<Handle, std::any>& HandleTable();

Handle Register(std::any object);

// Null unless `handle` names an Object. The address holds until the object is removed.
template <typename Object>
Object* Lookup(Handle handle) {
  const auto found = HandleTable().find(handle);
  return found == HandleTable().end() ? nullptr : std::any_cast<Object>(&found->second);
}

// False unless `handle` named an Object.
template <typename Object>
bool Unregister(Handle handle) {
  return Lookup<Object>(handle) && HandleTable().erase(handle);
}

}  // namespace tarnel::imaging
