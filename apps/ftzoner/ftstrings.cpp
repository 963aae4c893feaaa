/*
 * Holds the program's texts in one constant table, keyed by string id.
 */
#include "apps/ftzoner/ftstrings.h"

namespace tarnel {

std::span<const ui::StringEntry> FullTextStrings() {
  // Static, because the returned span points into it. The error flags must fill ids 12 to 15
  // without a gap: the form loads each id from the first to the last.
  static constexpr ui::StringEntry kStrings[] = {
      {kStrRequiredInfo,
       "All of the required information must be supplied or the \"OCR Full Text and Image "
       "Cleanup\" processing queue cannot be added to the document class.  Exit OCR Full Text "
       "Setup?"},
      {kStrNoDictionary,
       "The OCR dictionary '%1' does not exist so it cannot be associated with this document "
       "class."},
      {kStrTitle, "OCR Full Text and Image Cleanup Setup"},
      {kStrQueue, "OCR Full Text and Image Cleanup"},
      {kStrFirstErrorFlag, "^"},
      {kStrFirstErrorFlag + 1, "&"},
      {kStrFirstErrorFlag + 2, "#"},
      {kStrLastErrorFlag, "~"},
      {kStrCaption, "%1 Setup - '%2'"},
  };
  return kStrings;
}

}  // namespace tarnel
