// The OCR options of a zone, their codes and their defaults.
#pragma once

#include <cstdint>

namespace tarnel {

// Options are kept as plain numbers: a stored value that none of these names is carried as it is.
enum OptionSwitch : int32_t { kOptionOff = 1, kOptionOn = 2 };
enum MarkLevel : int32_t { kMarkLevelLow = 101, kMarkLevelMedium = 102, kMarkLevelHigh = 103 };
enum CharacterSet : int32_t { kCharacterSetAscii = 1, kCharacterSetAnsi = 2 };
enum Rotation : int32_t {
  kRotationNone = 1,
  kRotation90,
  kRotation180,
  kRotation270,
  kRotationAutomatic
};
enum Background : int32_t { kBackgroundNormal = 1, kBackgroundDarkPaper, kBackgroundLightText };
enum TextContent : int32_t { kTextContentUnrestricted = 1, kTextContentNumeric, kTextContentAlpha };
enum SpellMode : int32_t { kSpellModeNone = 1, kSpellModeCheck, kSpellModeCorrect };
enum TextFill : int32_t { kTextFillBestNoFill = 1, kTextFillBestFill, kTextFillStream };

// The code of a radio group in which no button is checked.
inline constexpr int32_t kOptionNotChosen = 999;

// A new value holds the defaults of the index setup.
struct OcrOptions {
  bool operator==(const OcrOptions&) const = default;

  int32_t m_bold = kOptionOff;
  int32_t m_characterSet = kCharacterSetAscii;
  int32_t m_textContent = kTextContentUnrestricted;
  int32_t m_background = kBackgroundNormal;
  int32_t m_fixedPitch = kOptionOff;
  int32_t m_italic = kOptionOff;
  int32_t m_markLevel = kMarkLevelHigh;
  int32_t m_points = kOptionOff;
  int32_t m_rotation = kRotationNone;
  int32_t m_spellMode = kSpellModeCheck;
  int32_t m_textFill = kTextFillBestFill;
  int32_t m_underline = kOptionOff;
  int32_t m_xyLocations = kOptionOff;
};

inline constexpr OcrOptions kIndexDefaults;
inline constexpr OcrOptions kFullTextDefaults{.m_bold = kOptionOn,
                                              .m_italic = kOptionOn,
                                              .m_points = kOptionOn,
                                              .m_underline = kOptionOn,
                                              .m_xyLocations = kOptionOn};

}  // namespace tarnel
