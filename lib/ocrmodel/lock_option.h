// The lock option of a model object.
//
// With the option 0, each operation takes its own locks and ends its own transaction. Any other
// value is a lock mask that the record objects ask for in place of their own; they then leave their
// locks and their transaction open on the connection, for a later operation or the caller to end.
#pragma once

#include "lib/lmr/lmrlock.h"
#include "lib/lmr/scoped_value.h"

namespace tarnel {

using ScopedLockOption = ScopedValue<LmrLockMask>;

// What the save of an OCR setup needs, and that of a MANUAL zone.
inline constexpr LmrLockMask kOcrSaveLocks = kLockOcrSetup | kLockDocClass;
inline constexpr LmrLockMask kManualZoneLocks = kLockIndexDesc | kLockClassValidate;

}  // namespace tarnel
