// The lock option of a model object.
//
// With the option 0, each operation takes its own locks and ends its own transaction. Any other
// value is a lock mask that the record objects ask for in place of their own; they then leave their
// locks and their transaction open on the connection, for a later operation or the caller to end.
#pragma once

#include <cstdint>
#include <utility>

namespace tarnel {

// Sets a lock option for as long as it lives.
class ScopedLockOption {
 public:
  ScopedLockOption(uint32_t& option, uint32_t mask)
      : option_(option), previous_(std::exchange(option, mask)) {}
  ScopedLockOption(const ScopedLockOption&) = delete;
  ScopedLockOption& operator=(const ScopedLockOption&) = delete;
  ~ScopedLockOption() { option_ = previous_; }

 private:
  uint32_t& option_;
  uint32_t previous_;
};

// The five OCR record types; with the document classes, what the save of an OCR setup needs.
extern const uint32_t kOcrRecordLocks;
extern const uint32_t kOcrSaveLocks;

// Index descriptors and class validation: what the save of a MANUAL zone needs.
extern const uint32_t kManualZoneLocks;

// Document classes, their index fields and the field templates.
extern const uint32_t kIndexFieldLocks;

}  // namespace tarnel
