// For tests: the stored bytes of one kind of a class's OCR setup, to be compared before and after
// the other setup program has worked on the class.
#pragma once

#include <string>
#include <type_traits>

#include "lib/lmr/lmrocr.h"
#include "tests/support/records.h"

namespace tarnel::test {

// SubHeader is LmrOcrIndexingHeader or LmrOcrFullTextHeader. The bytes are those of the header, its
// template selection, its zones, its half of the settings record if it has written one, and
// what the class's OCR header holds for it alone. Empty, and a failure, when the class has no such
// setup.
template <typename SubHeader>
std::string BytesOfSetup(LmrDatabase& database, LmrId classId) {
  constexpr bool kIndexing = std::is_same_v<SubHeader, LmrOcrIndexingHeader>;
  std::string bytes;
  const auto add = [&](const auto& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  };

  const auto subHeaders = ReadAll<SubHeader>(database, {.docClassId = classId});
  const auto headers = ReadAll<LmrOcrHeader>(database, {.docClassId = classId});
  const auto settings = ReadAll<LmrOcrZone>(database, {.ownerId = classId});
  if (subHeaders.size() != 1 || headers.size() != 1) {
    ADD_FAILURE() << "the class has no such setup";
    return {};
  }
  const LmrId headerId = subHeaders[0].id;
  add(subHeaders[0]);
  for (const auto& selection : ReadAll<LmrOcrTemplateSelection>(database, {classId, headerId})) {
    add(selection);
  }
  for (const auto& zone : ReadAll<LmrOcrZone>(database, {.ownerId = headerId})) add(zone);
  for (const auto& record : settings) {
    // A half of zeros is one that its program never wrote.
    const OcrCleanupValues& half = kIndexing ? record.settings.indexing : record.settings.fullText;
    if (half != OcrCleanupValues{}) add(half);
  }
  if constexpr (kIndexing) {
    add(headers[0].indexingHeaderId);
    bytes += headers[0].sampleFile.str();
  } else {
    add(headers[0].fullTextHeaderId);
  }
  return bytes;
}

}  // namespace tarnel::test
