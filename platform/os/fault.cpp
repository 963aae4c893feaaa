/*
 * Keeps one hook for the whole process and asks it before file operations, adapting the simpler
 * kind to the recording kind.
 */
#include "platform/os/fault.h"

#include <utility>

namespace tarnel::os {
namespace {

RecordingHook installedHook;

}  // namespace

RecordingHook SetFaultHook(FaultHook hook) {
  // An empty hook must not be wrapped: the lambda would count as installed, and calling it would
  // throw.
  if (!hook) return SetFaultHook(RecordingHook());
  return SetFaultHook([hook = std::move(hook)](Operation operation, std::string_view path, int) {
    return hook(operation, path);
  });
}

RecordingHook SetFaultHook(RecordingHook hook) {
  return std::exchange(installedHook, std::move(hook));
}

Error InjectedFault(Operation operation, std::string_view path, int file) {
  return installedHook ? installedHook(operation, path, file) : Error::kNone;
}

}  // namespace tarnel::os
