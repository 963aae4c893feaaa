#include "platform/os/fault.h"

#include <utility>

namespace tarnel::os {
namespace {

FaultHook installedHook;

}  // namespace

FaultHook SetFaultHook(FaultHook hook) { return std::exchange(installedHook, std::move(hook)); }

Error InjectedFault(Operation operation, std::string_view path) {
  return installedHook ? installedHook(operation, path) : Error::kNone;
}

}  // namespace tarnel::os
