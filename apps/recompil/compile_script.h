// Compiling one script, and showing what is wrong with it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sbl/sbl.h"

// The engine's error callback: shows one error in a message box and answers 0.
extern "C" int16_t SBL_ERRORPROC(uint32_t instance, int16_t line, const char* script,
                                 const char* message);

namespace tarnel {

// The target is `source`, which is not empty, with "X" for its last character.
sbl::Status CompileScript(sbl::Instance instance, const std::string& source);

}  // namespace tarnel
