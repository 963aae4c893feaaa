// Passing a failure on to the caller.
#pragma once

// Returns the status of `call` unless it is zero, which is success for every status type here.
#define TARNEL_TRY(call)                                                            \
  do {                                                                              \
    if (const auto tarnelStatus = (call); tarnelStatus != decltype(tarnelStatus){}) \
      return tarnelStatus;                                                          \
  } while (false)
