#include "apps/ixzoner/ocrindex.h"

#include <string>
#include <utility>

#include "lib/lmr/lmrcodes.h"
#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/admtpl.h"

namespace tarnel {
namespace {

// All that a change may touch which involves zones of both kinds.
constexpr LmrLockMask kZoneChangeLocks =
    kOcrSaveLocks | kManualZoneLocks | kLockFieldTemplate | kLockProcessDesc;

// An OCR zone keeps its record whatever it is tied to. A MANUAL zone is its field's descriptor.
bool NeedsAnotherRecord(const CZoneEntry& stored, const CurrentZone& edited) {
  if (IsOcrKind(stored.kind)) return !IsOcrKind(edited.m_zoneKind);
  return IsOcrKind(edited.m_zoneKind) || stored.fieldId != edited.m_indexFieldId;
}

}  // namespace

COcrIndex::COcrIndex(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment)
    : database_(database),
      docClassId_(docClassId),
      environment_(environment),
      template_(database, docClassId, environment),
      indexDb_(database, docClassId, environment) {}

ResultCode COcrIndex::LoadSetup() {
  const ResultCode result = template_.LoadAll();
  return result == kNoSuchEntry ? LoadSampleText() : result;
}

ResultCode COcrIndex::LoadSampleText() {
  std::string text;
  const ResultCode result = indexDb_.LoadClassValidateText(text);
  if (result != kOk && result != kNoSuchEntry) return result;
  template_.SetSampleFile(text);
  return kOk;
}

COcrIndex::StartStatus COcrIndex::GetStartStatus() {
  // LoadSetup has read both.
  const bool stored = template_.m_indexingHeaderId != 0 || !template_.m_sampleFile.empty();
  return stored ? StartStatus::kSetupExists : StartStatus::kNothingStored;
}

ResultCode COcrIndex::LoadZoneList() {
  // A part of the list would count as zones that the user had added or removed.
  ZoneList zones;
  TARNEL_TRY(template_.BuildZoneList(zones));
  const auto ocrZones = static_cast<int>(zones.size());
  int16_t manualZones = 0;
  TARNEL_TRY(indexDb_.BuildZoneList(zones, manualZones));
  entries_ = std::move(zones);
  ocrZonesAtStart_ = ocrZones;
  return kOk;
}

ResultCode COcrIndex::LoadZone(int16_t page, int16_t zone) {
  return Seek(page, zone) ? LoadCurrentZone() : kNoSuchEntry;
}

ResultCode COcrIndex::LoadCurrentZone() {
  const Entry entry = Current();
  if (!entry) return kNoSuchEntry;
  if (IsCurrentOcr()) {
    ZoneRect rect;
    return template_.LoadZoneAt(entry->page, entry->zone, rect);
  }
  // Made afresh, so that it shows nothing of the OCR zone that was loaded before it.
  CurrentZone manual{.m_page = entry->page, .m_zone = entry->zone, .m_zoneKind = ZONE_MANUAL};
  TARNEL_TRY(
      indexDb_.LoadZoneAt(entry->page, entry->zone, manual.m_indexFieldId, manual.m_zoneRect));
  static_cast<CurrentZone&>(template_) = manual;
  return kOk;
}

ResultCode COcrIndex::SaveCurrentZone() {
  const Entry stored = Find(template_.m_page, template_.m_zone);
  const bool replace = stored && NeedsAnotherRecord(*stored, template_);
  const bool ocr = IsOcrKind(template_.m_zoneKind);
  const ResultCode result = !stored   ? SaveNewZone(ocr)
                            : replace ? ReplaceZone(*stored)
                            : ocr     ? SaveOcrZone()
                                      : SaveManualZone(CurrentZoneStored());
  database_->ReleaseReadLocks();
  TARNEL_TRY(result);
  AddCurrentZone();

  // The zone is stored even when one of these fails, so that is not this call's failure.
  if (ocr && CountManualZones() != 0) SaveSampleText();
  if (replace && IsOcrKind(stored->kind)) DropUnusedData(stored->kind);
  WritePageCount();
  return kOk;
}

// The list was read at start, and another workstation may have stored a zone at this place since.
// A second zone of one number would stay in the records, and only one of them could be shown.
ResultCode COcrIndex::SaveNewZone(bool ocr) {
  const ResultCode taken = PlaceStored();
  database_->ReleaseReadLocks();  // The saves that follow need a lock set for writing.
  TARNEL_TRY(FailureOf(taken));
  if (taken == kAnswerYes) return kErrZoneAdd;
  return ocr ? SaveOcrZone() : SaveManualZone(/*update=*/false);
}

ResultCode COcrIndex::PlaceStored() {
  ZoneRect rect;
  const ResultCode manual = indexDb_.GetZoneRect(template_.m_page, template_.m_zone, rect);
  if (manual != LMR_NOT_FOUND) return manual == kOk ? kAnswerYes : manual;

  // The header too may be new since the start. The template keeps the id that it knows, so that
  // nothing else changes with this look.
  const int32_t knownId = template_.m_indexingHeaderId;
  int32_t headerId = 0;
  const ResultCode located = template_.LocateIndexingHeader(docClassId_, headerId);
  template_.m_indexingHeaderId = knownId;
  if (located == COcrIndexTemplate::kNoIndexingHeader) return kAnswerNo;
  TARNEL_TRY(located);
  return template_.ZoneExists(headerId, /*settings=*/false);
}

// The old record goes only if the new one comes. Writing that ends the transaction, so it is last.
ResultCode COcrIndex::ReplaceZone(const CZoneEntry& stored) {
  const bool ocr = IsOcrKind(template_.m_zoneKind);
  if (ocr) TARNEL_TRY(template_.SaveHeaders());
  return InOneTransaction([&] {
    TARNEL_TRY(DeleteZoneKeepNumbers(stored));
    if (!ocr) return SaveManualZone(/*update=*/false);
    TARNEL_TRY(DropUnusedData(ZONE_MANUAL));
    return template_.SaveZone(template_.m_indexingHeaderId);
  });
}

ResultCode COcrIndex::InOneTransaction(const std::function<ResultCode()>& steps) {
  const ScopedLockOption ocrLocks(template_.m_lockMask, kZoneChangeLocks);
  const ScopedLockOption manualLocks(indexDb_.m_lockMask, kZoneChangeLocks);
  const ZoneCursor before = *this;
  LmrOcrZone transaction;  // Its close commits, unless a failure has aborted.
  TARNEL_TRY(transaction.Open(*database_, kOpenUpdate));
  const ResultCode changed = steps();
  const ResultCode committed = transaction.Close(kCloseEnd);
  const ResultCode result = changed != kOk ? changed : committed;
  if (result != kOk) static_cast<ZoneCursor&>(*this) = before;
  return result;
}

ResultCode COcrIndex::SaveOcrZone() {
  const ScopedLockOption locks(template_.m_lockMask, kOcrSaveLocks);
  return template_.SaveAll();
}

// One transaction, which the sample text commits.
ResultCode COcrIndex::SaveManualZone(bool update) {
  {
    const ScopedLockOption locks(indexDb_.m_lockMask, indexDb_.m_lockMask | kManualZoneLocks);
    const auto write = update ? &CIndexDb::UpdateDescriptor : &CIndexDb::AddDescriptor;
    TARNEL_TRY((indexDb_.*write)(template_.m_indexFieldId, template_.m_page, template_.m_zone,
                                 template_.m_zoneRect));
  }
  return SaveSampleText();
}

ResultCode COcrIndex::SaveSampleText() {
  return indexDb_.SaveClassValidateText(template_.m_sampleFile);
}

void COcrIndex::AddCurrentZone() {
  PutEntry({.key = IsOcrKind(template_.m_zoneKind) ? template_.m_indexingHeaderId : docClassId_,
            .kind = template_.m_zoneKind,
            .fieldId = template_.m_indexFieldId,
            .page = template_.m_page,
            .zone = template_.m_zone});
}

ResultCode COcrIndex::WritePageCount() {
  const int16_t pages = CountPages().ocr;
  if (pages != 0) TARNEL_TRY(template_.UpdateOcrPageCount(pages));
  template_.m_ocrPageCount = pages;
  return kOk;
}

ResultCode COcrIndex::ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect) {
  const Entry entry = Find(page, zone);
  if (!entry) return kAnswerNo;
  return IsOcrKind(entry->kind) ? template_.ZoneRectChanged(page, zone, rect)
                                : indexDb_.ZoneRectChanged(page, zone, rect);
}

ResultCode COcrIndex::WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect) {
  const Entry entry = Find(page, zone);
  if (!entry) return kNoSuchEntry;
  return IsOcrKind(entry->kind) ? template_.WriteZoneRect(page, zone, rect)
                                : indexDb_.SetDescriptorZone(entry->fieldId, rect);
}

ResultCode COcrIndex::FieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId) {
  const ResultCode answer = indexDb_.IsFieldOnOtherZone(page, zone, fieldId);
  return answer == kNoSuchEntry ? template_.IsFieldOnOtherZone(page, zone, fieldId) : answer;
}

ResultCode COcrIndex::DeleteZone(int16_t page, int16_t zone) {
  const Entry entry = Find(page, zone);
  if (!entry) return kNoSuchEntry;
  return InOneTransaction([&] {
    TARNEL_TRY(DeleteZoneKeepNumbers(*entry));
    TARNEL_TRY(RenumberAfterDelete(page, zone));
    TARNEL_TRY(WritePageCount());
    return DropUnusedData(entry->kind);
  });
}

ResultCode COcrIndex::DeleteZoneKeepNumbers(const CZoneEntry& entry) {
  if (IsOcrKind(entry.kind)) {
    TARNEL_TRY(template_.DeleteZone(template_.m_indexingHeaderId, entry.page, entry.zone));
  } else {
    const ResultCode keep = IndexQueueNeedsDescriptors();
    TARNEL_TRY(FailureOf(keep));
    TARNEL_TRY(keep == kAnswerYes ? indexDb_.ClearDescriptorZone(entry.fieldId)
                                  : indexDb_.DeleteDescriptor(entry.fieldId));
  }
  RemoveEntry(entry.page, entry.zone);
  return kOk;
}

ResultCode COcrIndex::DropUnusedData(int32_t kind) {
  if (IsOcrKind(kind)) return CountOcrZones() == 0 ? DropOcrData() : kOk;
  return CountManualZones() == 0 ? DropSampleText() : kOk;
}

ResultCode COcrIndex::DropOcrData() {
  // The settings record goes too, while the form goes on showing its values. The next OCR zone
  // must store them again.
  const ResultCode hasSettings = template_.ZoneExists(docClassId_, /*settings=*/true);
  TARNEL_TRY(FailureOf(hasSettings));
  if (hasSettings == kAnswerYes) template_.m_cleanupEdited = true;
  return DeleteIndexingData();
}

ResultCode COcrIndex::DropSampleText() {
  const ResultCode keep = IndexQueueNeedsDescriptors();
  TARNEL_TRY(FailureOf(keep));
  return keep == kAnswerYes ? indexDb_.ClearClassValidateText() : indexDb_.DeleteClassValidate();
}

ResultCode COcrIndex::DeleteIndexingData() {
  TARNEL_TRY(template_.DeleteIndexingData(docClassId_));
  template_.m_indexingHeaderId = 0;
  return kOk;
}

ResultCode COcrIndex::RenumberAfterDelete(int16_t page, int16_t zone) {
  for (CZoneEntry& entry : entries_) {
    if (entry.page != page || entry.zone <= zone) continue;
    const auto lower = static_cast<int16_t>(entry.zone - 1);
    TARNEL_TRY(IsOcrKind(entry.kind) ? template_.RenumberZone(page, entry.zone, lower)
                                     : indexDb_.RenumberZone(page, entry.zone, lower));
    entry.zone = lower;
  }
  return kOk;
}

ResultCode COcrIndex::IndexQueueNeedsDescriptors() {
  return CAdminTemplate(environment_).CheckDocClassQueues(database_, docClassId_);
}

ResultCode COcrIndex::DeleteAllData() {
  if (CountManualZones() != 0) {
    const ResultCode keep = IndexQueueNeedsDescriptors();
    TARNEL_TRY(FailureOf(keep));
    if (keep == kAnswerYes) {
      TARNEL_TRY(indexDb_.ClearAllDescriptorZones());
      TARNEL_TRY(indexDb_.ClearClassValidateText());
    } else {
      TARNEL_TRY(indexDb_.DeleteAll(docClassId_));
    }
  }
  return template_.m_indexingHeaderId != 0 ? DeleteIndexingData() : kOk;
}

ResultCode COcrIndex::DeleteObsoleteData() {
  int32_t headerId = 0;
  const ResultCode located = template_.LocateIndexingHeader(docClassId_, headerId);
  if (located == COcrIndexTemplate::kNoIndexingHeader) return kOk;
  return located == kOk ? DeleteObsoleteZones() : located;
}

ResultCode COcrIndex::DeleteObsoleteZones() {
  // From the end, so that a deletion renumbers only zones that have been seen.
  CAdminTemplate admin(environment_);
  for (const CZoneEntry& entry : ZoneList(entries_.rbegin(), entries_.rend())) {
    if (entry.fieldId == 0) continue;
    const ResultCode inClass = admin.DocClassIndexExists(database_, docClassId_, entry.fieldId);
    TARNEL_TRY(FailureOf(inClass));
    if (inClass == kAnswerNo) TARNEL_TRY(DropObsoleteField(entry));
  }
  return kOk;
}

ResultCode COcrIndex::DropObsoleteField(CZoneEntry entry) {
  if (entry.kind != ZONE_REGISTRATION) return DeleteZone(entry.page, entry.zone);
  TARNEL_TRY(LoadZone(entry.page, entry.zone));
  if (template_.m_regPoint.x == 0 || template_.m_regPoint.y == 0) return kOk;
  TARNEL_TRY(template_.DetachZoneField(entry.page, entry.zone));
  entry.fieldId = 0;
  PutEntry(entry);
  return kOk;
}

}  // namespace tarnel
