// The result codes of the release controls. The controls word their texts themselves.
#pragma once

#include "lib/vlx/result.h"

namespace tarnel::release {

inline constexpr ResultCode kErrNoLibrary = 0xB0001;  // Its description cannot be read.
inline constexpr ResultCode kErrDamagedLibrary = 0xB0002;
inline constexpr ResultCode kErrNoServer = 0xB0003;
inline constexpr ResultCode kErrLogonRefused = 0xB0004;  // An unknown user or a wrong password.
inline constexpr ResultCode kErrNotLoggedOn = 0xB0005;
inline constexpr ResultCode kErrNotInLibrary = 0xB0006;
inline constexpr ResultCode kErrUnknownDocClass = 0xB0007;

}  // namespace tarnel::release
