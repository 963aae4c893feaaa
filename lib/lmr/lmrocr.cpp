// The five record classes of an OCR setup.
#include "lib/lmr/lmrocr.h"

namespace tarnel {
namespace {

// deleteLocks leaves out the header's own lock, which the object's write mask holds from
// construction. CheckDelete asks for the others.
constexpr LmrClassInfo kHeaderInfo = {
    .name = "LmrOcrHeader",
    .type = kRecOcrHdr,
    .source = SourceLine::Here(),
    .deleteLocks = kLockOcrSetup & ~kLockOcrHeader,
    .strictCommit = true,
};

constexpr LmrClassInfo kIndexingHeaderInfo = {
    .name = "LmrOcrIndexingHeader",
    .type = kRecOcrIxHdr,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

constexpr LmrClassInfo kFullTextHeaderInfo = {
    .name = "LmrOcrFullTextHeader",
    .type = kRecOcrFtHdr,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

constexpr LmrClassInfo kZoneInfo = {
    .name = "LmrOcrZone",
    .type = kRecOcrZone,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

constexpr LmrClassInfo kSelectionInfo = {
    .name = "LmrOcrTemplateSelection",
    .logName = "LmrTemplateSelection",
    .type = kRecOcrTplSel,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

}  // namespace

// ---- LmrOcrHeader

bool OcrHeaderFilter::Matches(const OcrHeaderRecord& record) const {
  // The conditions are joined, so a record must satisfy each of the three fields. Filter fields
  // left at 0 don't narrow the search.
  return LmrAccepts(docClassId, record.docClassId) &&
         LmrAccepts(indexingHeaderId, record.indexingHeaderId) &&
         LmrAccepts(fullTextHeaderId, record.fullTextHeaderId);
}

LmrOcrHeader::LmrOcrHeader() : LmrRecord(kHeaderInfo) {}

ResultCode LmrOcrHeader::ChooseAccess() { return AccessByKey(kKeyOcrHdrClass, filter.docClassId); }

// One header id is enough: class 1 with ids 2 and 0 passes, class 1 with 0 and 0 gives kErrNoId. A
// missing class is reported first.
ResultCode LmrOcrHeader::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(Require(record.docClassId != 0, kErrNoDocClass));
  return Require(record.indexingHeaderId != 0 || record.fullTextHeaderId != 0, kErrNoId);
}

// The first lock of a connection has to cover what is touched later, so the locks for the
// dependents are required before the delete starts.
ResultCode LmrOcrHeader::CheckDelete(LmrCommit /*commit*/) {
  return RequireWriteLocks(kHeaderInfo.deleteLocks);
}

ResultCode LmrOcrHeader::DeleteDependents() {
  // The id is left at 0, so the headers are found by their class and not by address.
  const OcrSubHeaderFilter ofClass = {.docClassId = record.docClassId};
  TARNEL_TRY(DeleteAll<LmrOcrTemplateSelection>({.docClassId = record.docClassId}));
  if (record.indexingHeaderId != 0) TARNEL_TRY(DeleteAll<LmrOcrIndexingHeader>(ofClass));
  if (record.fullTextHeaderId != 0) TARNEL_TRY(DeleteAll<LmrOcrFullTextHeader>(ofClass));
  TARNEL_TRY(DeleteAll<LmrOcrZone>({.ownerId = record.indexingHeaderId}));
  return DeleteAll<LmrOcrZone>({.ownerId = record.fullTextHeaderId});
}

// ---- LmrOcrIndexingHeader and LmrOcrFullTextHeader

LmrOcrIndexingHeader::LmrOcrIndexingHeader() : LmrOcrSubHeader(kIndexingHeaderInfo) {}

LmrOcrFullTextHeader::LmrOcrFullTextHeader() : LmrOcrSubHeader(kFullTextHeaderInfo) {}

// ---- LmrOcrZone

bool OcrZoneFilter::Matches(const OcrZoneRecord& record) const {
  // With owner 1 and the rest at 0, zones 1 and 2 of that owner both match.
  return LmrAccepts(ownerId, record.ownerId) && LmrAccepts(page, record.page) &&
         LmrAccepts(zone, record.zone) && LmrAccepts(fieldId, record.fieldId);
}

LmrOcrZone::LmrOcrZone() : LmrRecord(kZoneInfo) {}

ResultCode LmrOcrZone::ChooseAccess() { return AccessByKey(kKeyOcrZoneOwner, filter.ownerId); }

// Page and zone may be 0, because the settings record is stored that way; only the owner is
// required.
ResultCode LmrOcrZone::CheckAdd(LmrCommit /*commit*/) {
  return Require(record.ownerId != 0, kErrNoId);
}

// ---- LmrOcrTemplateSelection

bool OcrTemplateSelectionFilter::Matches(const OcrTemplateSelectionRecord& record) const {
  return LmrAccepts(docClassId, record.docClassId) && LmrAccepts(headerId, record.headerId) &&
         LmrAccepts(selector, record.selector);
}

LmrOcrTemplateSelection::LmrOcrTemplateSelection() : LmrRecord(kSelectionInfo) {}

// The key holds the header id. A filter that names just the class, as in
// LmrOcrHeader::DeleteDependents, gives this key nothing to search for, so there Matches has to
// pick the records.
ResultCode LmrOcrTemplateSelection::ChooseAccess() {
  return AccessByKey(kKeyOcrTplSelHeader, filter.headerId);
}

// Unlike LmrOcrHeader, which takes either header id, this needs the class and the header. The
// class is tested first, so a blank record gives kErrNoDocClass.
ResultCode LmrOcrTemplateSelection::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(Require(record.docClassId != 0, kErrNoDocClass));
  return Require(record.headerId != 0, kErrNoId);
}

}  // namespace tarnel
