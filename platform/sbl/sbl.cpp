/*
 * Compiles a script by reading it, splitting it into tokens, checking their block structure and
 * writing them out only if no error was found. The steps share one error list, which Compile
 * passes to the callback once the work is done. An instance is no more than a bit in a shared set:
 * compiling needs a live one but keeps nothing in it.
 */
#include "platform/sbl/sbl.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/text.h"
#include "platform/sbl/lexer.h"
#include "platform/sbl/object_file.h"
#include "platform/sbl/structure.h"

namespace tarnel::sbl {
namespace {

constexpr int kWholeFile = 0;
constexpr int kLastCountedLine = std::numeric_limits<int16_t>::max();

// By handle; 0 is never one.
std::bitset<kMaxInstances + 1> liveInstances;

// The range is tested first because the bitset's [] does not check its index.
bool IsLive(Instance instance) { return instance <= kMaxInstances && liveInstances[instance]; }

Diagnostic FileError(const char* what, os::Error error) {
  return {kWholeFile, os::Format("%s (file error %d)", what, static_cast<int>(error))};
}

std::vector<Token> Analyse(std::string_view text, std::vector<Diagnostic>& errors) {
  // Otherwise the user would have to answer a message for every few bytes.
  if (text.substr(0, text.find(kEndOfText)).find('\0') != std::string_view::npos) {
    errors.push_back({kWholeFile, "The script is not a text file"});
    return {};
  }
  // The lexer's errors go in first, and the stable sort keeps them ahead of structure errors on
  // the same line. So Print Len("abc) is reported as an open string, not as a "(" without ")".
  std::vector<Token> tokens = Tokenize(text, errors);
  CheckStructure(tokens, errors);

  // A line's further errors mostly follow from its first, as when an open string swallows a ")".
  std::ranges::stable_sort(errors, {}, &Diagnostic::line);
  const auto sameLine = [](const Diagnostic& a, const Diagnostic& b) { return a.line == b.line; };
  errors.erase(std::unique(errors.begin(), errors.end(), sameLine), errors.end());
  return tokens;
}

Status Translate(const std::string& source, const std::string& target,
                 std::vector<Diagnostic>& errors) {
  std::string text;
  if (const os::Error error = os::ReadFile(source, text); error != os::Error::kNone) {
    errors.push_back(FileError("The script cannot be read", error));
    return Status::kCannotRead;
  }
  const std::vector<Token> tokens = Analyse(text, errors);
  // Returning before the write is what leaves the old target alone after a script error.
  if (!errors.empty()) return Status::kScriptError;

  const os::Error error = os::ReplaceFile(target, os::TextBytes(ObjectFileContent(tokens)));
  if (error != os::Error::kNone) {
    errors.push_back(FileError("The compiled script cannot be written", error));
    return Status::kCannotWrite;
  }
  return Status::kOk;
}

}  // namespace

Status CreateInstance(Instance& instance) {
  // Takes the lowest free handle, so a released one is soon given out again. When all are taken,
  // `instance` is left unchanged.
  for (Instance handle = 1; handle <= kMaxInstances; ++handle) {
    if (IsLive(handle)) continue;
    liveInstances.set(handle);
    instance = handle;
    return Status::kOk;
  }
  return Status::kTooManyInstances;
}

Status Compile(Instance instance, const std::string& source, const std::string& target,
               ErrorProc onError) {
  if (!IsLive(instance)) return Status::kNoSuchInstance;
  std::vector<Diagnostic> errors;
  const Status status = Translate(source, target, errors);
  // The message belongs to the local list, so the callback must copy it to keep it.
  for (const Diagnostic& error : errors) {
    onError(instance, static_cast<int16_t>(std::min(error.line, kLastCountedLine)), source.c_str(),
            error.message.c_str());
  }
  return status;
}

Status ReleaseInstance(Instance instance) {
  if (!IsLive(instance)) return Status::kNoSuchInstance;
  liveInstances.reset(instance);
  return Status::kOk;
}

}  // namespace tarnel::sbl
