// The script engine. It checks the structure of a Basic script and writes its tokens to a file;
// it runs nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tarnel::sbl {

using Instance = uint32_t;

enum class Status : int16_t {
  kOk = 0,
  kTooManyInstances,
  kNoSuchInstance,
  kCannotRead,
  kScriptError,
  kCannotWrite,
};

// Hears of one error: the instance, the line (from 1; 0 when the file as a whole is meant), the
// script's path and what is wrong. The result is ignored.
using ErrorProc = int16_t (*)(uint32_t instance, int16_t line, const char* script,
                              const char* message);

inline constexpr int kMaxInstances = 32;

[[nodiscard]] Status CreateInstance(Instance& instance);

// Compiles the file `source` into the file `target` (see object_file.h). Every faulty line, or a
// file that cannot be read or written, goes to `onError`, in the order of the lines. After any
// failure `target` is as it was.
[[nodiscard]] Status Compile(Instance instance, const std::string& source,
                             const std::string& target, ErrorProc onError);

Status ReleaseInstance(Instance instance);

}  // namespace tarnel::sbl
