// The error-log control: a form-based program's way to the product's error log and message file.
#pragma once

#include <string>
#include <string_view>

#include "lib/vlx/error.h"

namespace tarnel::release {

class ZEPHErrLog {
 public:
  explicit ZEPHErrLog(const VlxEnvironment& environment) : blank_(&environment) {}

  // Appends one line. kOk records an event that is no failure.
  void Record(ResultCode code, std::string_view text, SourceLine where = SourceLine::Here()) const {
    VlxError(blank_).SetError(code, text, {}, Logging::kOn, where);
  }

  // The message file's text for `code`.
  ResultCode Lookup(ResultCode code, std::string& text) const {
    return VlxError(blank_).LookupMessage(text, decltype(VlxError::message)::kCapacity, code);
  }

 private:
  VlxError blank_;
};

}  // namespace tarnel::release
