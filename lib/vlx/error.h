// The error object that everything which can fail carries, and the environment it logs with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/vlx/result.h"
#include "platform/os/fixed_text.h"

namespace tarnel {

// A place in the source. As a default argument, Here() is the place of the call; a function that
// records on behalf of its caller takes such an argument and passes it on.
struct SourceLine {
  std::string_view file;
  int line = 0;

  static constexpr SourceLine Here(const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE()) {
    return {file, line};
  }
};

// What an application knows of itself; filled once at start-up.
struct VlxEnvironment {
  os::FixedText<256> directory;  // The product directory: holds the error log and the message file.
  os::FixedText<64> module;      // The program's title.
  os::FixedText<13> userId;
  os::FixedText<16> version;
};

// The detail values of a failure.
struct VlxErrorValues {
  int32_t value1 = 0;
  int32_t value2 = 0;  // A failed call of the record engine puts its status here.
  int32_t value3 = 0;
  int32_t value4 = 0;
};

enum class Logging { kOff, kOn };

// The last failure of its owner. A plain value: copy it to pass a failure on.
struct [[gnu::packed, gnu::aligned(2)]] VlxError {
  VlxError() = default;
  explicit VlxError(const VlxEnvironment* environment) { SetEnvironment(environment); }

  // Forgets the failure and keeps the environment.
  void Reset();

  // Null changes nothing.
  void SetEnvironment(const VlxEnvironment* environment);

  // Records a failure, writes its log line and returns `newCode`. Without a text, the message is
  // the message file's. kOk without a text only clears the message. `shown` stays as it is.
  ResultCode SetError(ResultCode newCode, std::string_view text = {}, VlxErrorValues values = {},
                      Logging logging = Logging::kOn, SourceLine where = SourceLine::Here());

  // Appends a line with the recorded code and values to the month's error log; without a text it
  // carries `message`, and with an empty file name `sourceFile`. A log that stays busy for 42
  // seconds gives a message box; any other failure loses the line silently.
  void LogError(std::optional<std::string_view> text, SourceLine where = SourceLine::Here());

  // Gives at most `maxLength` bytes of the stored message or, when there is none, of the message
  // file's text for `wanted`; an empty text when the file has none. A failure leaves `out` alone.
  ResultCode LookupMessage(std::string & out, size_t maxLength, ResultCode wanted);

  void SetMessage(std::string_view text) { message = text; }
  std::string GetSourceFile() const { return sourceFile.str(); }

  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  ResultCode code = kOk;
  os::FixedText<255> message;
  os::FixedText<15> sourceFile;
  int16_t line = 0;
  int16_t shown = 0;  // 1 once the user has seen `message`.

  os::FixedText<13> userId;
  os::FixedText<256> logDir;  // Empty means "c:".
  os::FixedText<64> module;
  os::FixedText<16> version;
};
static_assert(sizeof(VlxError) == 650);

}  // namespace tarnel
