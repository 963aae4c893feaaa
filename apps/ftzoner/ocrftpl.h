// The setup of a document class's "OCR Full Text" queue.
#pragma once

#include <cstdint>

#include "lib/ocrmodel/ocrgtpl.h"

namespace tarnel {

struct OcrFullTextHeaderRecord;

// The working copy of the class's full-text header.
struct FullTextSettings {
  bool operator==(const FullTextSettings&) const = default;

  int16_t m_settingsFlag = 0;  // Only carried; the form sets it to 1.
  int32_t m_outputFormat = 0;  // A code of OutputFormats(); 0: none chosen.
  char m_errorFlag = 0;        // Marks doubtful characters in the output; 0: none.
  bool m_noOcrOnSeparators = false;
};

// Adds the class's full-text header and the template selection that ties the class to it. The
// current zone is the header's one zone, which carries the OCR options of the whole document.
class COcrFullTextTemplate : public COcrTemplate, public FullTextSettings {
 public:
  COcrFullTextTemplate(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment)
      : COcrTemplate(database, SetupKind::kFullText, docClassId, environment) {}

  // A class without a full-text setup gets the defaults, which is no failure.
  ResultCode Load();

  // Saves everything in one transaction, under kOcrSaveLocks unless a lock option is set, and gives
  // the header's id. A failure stores nothing, and is always shown.
  ResultCode Save(int32_t& headerId);

  // Deletes the class's full-text header with its zone and its template selection, and of the OCR
  // header and the settings record what no index setup needs.
  ResultCode DeleteFullTextData(int32_t docClassId);

  // Answers whether the headers, the spell mode or the clean-up settings differ from those stored;
  // the other OCR options are not compared. kErrHeaderMissing, unreported, before the first save.
  ResultCode ChangesPending();

 private:
  ResultCode LoadFullTextHeader();
  ResultCode SaveRecords();
  ResultCode SaveFullTextHeader();
  ResultCode AddFullTextHeader();
  ResultCode UpdateFullTextHeader();
  ResultCode DeleteFullTextHeader(int32_t docClassId);
  ResultCode CompareWithStored();
  ResultCode FullTextHeaderChanged();
  void FillFullTextHeader(OcrFullTextHeaderRecord& header) const;
};

}  // namespace tarnel
