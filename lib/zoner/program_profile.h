// A setup program's INI file: where the product lies, and the language and country last chosen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/ocrmodel/ocrgtpl.h"
#include "platform/os/error.h"

namespace tarnel {

class ProgramProfile {
 public:
  // The name of the running program's file with ".INI". It lies in the Windows directory.
  static std::string FileName();

  // `section` is the program's own. A missing file reads as an empty one.
  static ProgramProfile ReadProfile(std::string_view section) { return ProgramProfile(section); }

  // Always ends in "\".
  const std::string& ProductDirectory() const { return productDirectory_; }
  std::string DatabaseDirectory() const { return productDirectory_ + "DATABASE"; }
  std::string HelpFile() const { return productDirectory_ + "PRODHELP.HLP"; }

  // Gives a setup that has no language or country the default one. A default that is missing is
  // first taken from the setup, else it becomes that of the United States.
  void ApplyDefaults(OcrHeaderSettings& setup);

  void SetLanguageDefault(std::string name) { language_ = {std::move(name), true}; }
  void SetCountryDefault(std::string name) { country_ = {std::move(name), true}; }

  // Writes the defaults that have changed and are not empty. Stops at the first failure.
  os::Error Write() const;

 private:
  struct Default {
    std::string name;
    bool changed = false;
  };

  explicit ProgramProfile(std::string_view section);

  std::string section_;
  std::string productDirectory_;
  Default language_;
  Default country_;
};

}  // namespace tarnel
