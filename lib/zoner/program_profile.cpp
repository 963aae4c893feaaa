/*
 * Reads the INI file once, at construction, and from then on works on the copies in memory until
 * Write. The key names and the last fallbacks come from the string table, so the shared strings
 * must be loaded before a profile is made.
 */
#include "lib/zoner/program_profile.h"

#include "lib/ocrmodel/languages.h"
#include "lib/zoner/shared_strings.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"

namespace tarnel {

std::string ProgramProfile::FileName() {
  return os::ToUpper(os::FileName(os::ProgramFile())) + ".INI";
}

ProgramProfile::ProgramProfile(std::string_view section) : section_(section) {
  const os::Profile profile = os::ReadProfile(FileName());
  productDirectory_ = profile.Get("Tarnel", "Path").value_or("");
  // Without a stored path this leaves "\" alone, and the database directory becomes "\DATABASE".
  if (!productDirectory_.ends_with('\\')) productDirectory_ += '\\';
  country_.name = profile.Get(section_, ui::LoadString(kStrCountryKey)).value_or("");
  language_.name = profile.Get(section_, ui::LoadString(kStrLanguageKey)).value_or("");
}

void ProgramProfile::ApplyDefaults(OcrHeaderSettings& setup) {
  if (language_.name.empty()) {
    // The setter also marks the default as changed, so the next Write stores it.
    SetLanguageDefault(setup.m_language != 0 ? LanguageName(setup.m_language)
                                             : ui::LoadString(kStrDefaultLanguage));
  }
  if (country_.name.empty()) {
    SetCountryDefault(setup.m_country != 0 ? CountryName(setup.m_country)
                                           : ui::LoadString(kStrDefaultCountry));
  }
  // Comes after the steps above, which supply the name when neither the profile nor the setup had
  // a language.
  if (setup.m_language == 0) setup.m_language = LanguageNumber(language_.name);
  if (setup.m_country == 0) setup.m_country = CountryNumber(country_.name);
}

os::Error ProgramProfile::Write() const {
  const auto write = [this](ui::StringId key, const Default& value) {
    // Skipping an unchanged default keeps what another run may have stored since this one read the
    // file.
    if (!value.changed || value.name.empty()) return os::Error::kNone;
    return os::WriteProfileString(FileName(), section_, ui::LoadString(key), value.name);
  };
  TARNEL_TRY(write(kStrCountryKey, country_));
  return write(kStrLanguageKey, language_);
}

}  // namespace tarnel
