/*
 * Loads, saves, renumbers and deletes the zones of one document class. Nearly every public
 * operation hands its steps to InOneTransaction, which takes the locks, reads what is stored, runs
 * the steps and commits or rolls back. The steps first compare the stored zones with the list,
 * then write through template_ for OCR and registration zones or through indexDb_ for MANUAL ones.
 * They make the same changes in the StoredZones object and in the list, so later steps can count
 * what remains. A failure restores the list or replaces it with what was read.
 */
#include "apps/ixzoner/ocrindex.h"

#include <algorithm>
#include <ranges>
#include <string>
#include <utility>

#include "lib/lmr/lmrcodes.h"
#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/admtpl.h"
#include "lib/vlx/report.h"

namespace tarnel {
namespace {

// The deletion of obsolete data also asks which fields the class still has.
constexpr LmrLockMask kObsoleteDataLocks = kZoneChangeLocks | kLockClassFields;

// An OCR zone keeps its record whatever it is tied to. A MANUAL zone is its field's descriptor.
bool NeedsAnotherRecord(const CZoneEntry& stored, const CurrentZone& edited) {
  // Moving an OCR zone from field 7 to field 9 gives false, and the record is updated in place.
  // The same move of a MANUAL zone gives true, since the descriptor of field 7 must be given up
  // for that of field 9.
  if (IsOcrKind(stored.kind)) return !IsOcrKind(edited.m_zoneKind);
  return IsOcrKind(edited.m_zoneKind) || stored.fieldId != edited.m_indexFieldId;
}

// An entry's kind may turn from OCR to registration and back with its point, on either workstation.
bool SameZone(const CZoneEntry& listed, const CZoneEntry& stored) {
  // The key of an OCR entry is the indexing header's id. A zone at the same place under a replaced
  // header therefore counts as another zone.
  return listed.page == stored.page && listed.zone == stored.zone && listed.key == stored.key &&
         listed.fieldId == stored.fieldId && IsOcrKind(listed.kind) == IsOcrKind(stored.kind);
}

}  // namespace

bool StoredZones::Holds(const CZoneEntry& entry) const {
  const Entry stored = Find(entry.page, entry.zone);
  return stored && SameZone(entry, *stored);
}

bool StoredZones::HoldsPage(const ZoneCursor& list, int16_t page) const {
  const auto onPage = [page](const CZoneEntry& entry) { return entry.page == page; };
  // Both tests are needed. With zones 1 and 2 listed and 1, 2 and 3 stored, each listed zone is
  // held, but the counts 3 and 2 differ and the answer is false.
  return CountZonesOnPage(page) == list.CountZonesOnPage(page) &&
         std::ranges::all_of(list.entries() | std::views::filter(onPage),
                             [this](const CZoneEntry& entry) { return Holds(entry); });
}

bool StoredZones::HoldsOnly(const ZoneCursor& list) const {
  // This looks from the stored zones to the list only. A listed zone that is no longer stored does
  // not matter, and with nothing stored the answer is true.
  return std::ranges::all_of(entries_, [&list](const CZoneEntry& stored) {
    const Entry listed = list.Find(stored.page, stored.zone);
    return listed && SameZone(*listed, stored);
  });
}

bool StoredZones::FieldElsewhere(int32_t fieldId, int16_t page, int16_t zone) const {
  return std::ranges::any_of(entries_, [=](const CZoneEntry& entry) {
    return entry.fieldId == fieldId && (entry.page != page || entry.zone != zone);
  });
}

COcrIndex::COcrIndex(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment)
    : database_(database),
      docClassId_(docClassId),
      environment_(environment),
      template_(database, docClassId, environment),
      indexDb_(database, docClassId, environment) {}

ResultCode COcrIndex::LoadSetup() {
  // kNoSuchEntry means that there is no OCR setup. The class may still have MANUAL zones, whose
  // sample file is kept in the validation record.
  const ResultCode result = template_.LoadAll();
  return result == kNoSuchEntry ? LoadSampleText() : result;
}

ResultCode COcrIndex::LoadSampleText() {
  std::string text;
  const ResultCode result = indexDb_.LoadClassValidateText(text);
  if (result != kOk && result != kNoSuchEntry) return result;
  template_.TakeStoredSampleFile(text);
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
  int ocrZones = 0;
  TARNEL_TRY(ReadZones(zones, ocrZones));
  entries_ = std::move(zones);
  ocrZonesAtStart_ = ocrZones;
  return kOk;
}

ResultCode COcrIndex::LoadZone(int16_t page, int16_t zone) {
  // Seek comes before the transaction, so the copy of the list that a failure restores already has
  // its cursor on this zone.
  return Seek(page, zone) ? LoadCurrentZone() : kNoSuchEntry;
}

// What is shown of a zone is what is stored of it, under the locks that a change would take.
ResultCode COcrIndex::LoadCurrentZone() {
  const Entry entry = Current();
  if (!entry) return kNoSuchEntry;
  return InOneTransaction([&](const StoredZones& stored) {
    // The check comes before the load, so a refused zone leaves the template's current zone
    // untouched.
    TARNEL_TRY(CheckZone(stored, *entry));
    return LoadStoredZone(*entry);
  });
}

ResultCode COcrIndex::LoadStoredZone(const CZoneEntry& entry) {
  if (IsOcrKind(entry.kind)) {
    ZoneRect rect;
    return template_.LoadZoneAt(entry.page, entry.zone, rect);
  }
  // Made afresh, so that it shows nothing of the OCR zone that was loaded before it.
  CurrentZone manual{.m_page = entry.page, .m_zone = entry.zone, .m_zoneKind = ZONE_MANUAL};
  TARNEL_TRY(indexDb_.LoadZoneAt(entry.page, entry.zone, manual.m_indexFieldId, manual.m_zoneRect));
  // Only the CurrentZone part is assigned. The headers and settings that the template also holds
  // stay, and a failed read above has not yet changed anything.
  static_cast<CurrentZone&>(template_) = manual;
  return kOk;
}

ResultCode COcrIndex::SaveCurrentZone() {
  // Looked up before the steps run, because DeleteZoneKeepNumbers takes the entry off the list.
  const Entry listed = Find(template_.m_page, template_.m_zone);
  const bool ocr = IsOcrKind(template_.m_zoneKind);
  const ResultCode saved = StoringSampleFile([&](StoredZones& stored) {
    TARNEL_TRY(CheckPlace(stored));
    const bool replace = listed && NeedsAnotherRecord(*listed, template_);
    // The old record goes before the new one is written. Both happen in one transaction, so a
    // failed save brings the old record back.
    if (replace) TARNEL_TRY(DeleteZoneKeepNumbers(stored, *listed));
    TARNEL_TRY(ocr ? template_.SaveAllInTransaction() : SaveManualZone());
    // This must come before the unused data is dropped. When the only MANUAL zone moves from field
    // 7 to field 9, the deletion leaves a count of 0. Adding the zone makes it 1 again, and the
    // class keeps its sample text.
    AddCurrentZone(stored);
    if (replace) TARNEL_TRY(DropUnusedData(stored, listed->kind));
    return WritePageCount(stored);
  });
  if (saved == kOk && ocr) template_.SaveCommitted();
  return saved;
}

ResultCode COcrIndex::SaveFormRecords() {
  // These counts come from the list, as the user sees it. The step below compares them with what
  // is stored.
  const bool ocr = CountOcrZones() != 0;
  const bool manual = CountManualZones() != 0;
  const ResultCode saved = StoringSampleFile([&](const StoredZones& stored) {
    // The records of a kind whose zones are gone would be stored again.
    if ((ocr && stored.CountOcrZones() == 0) || (manual && stored.CountManualZones() == 0)) {
      return ZonesChanged();
    }
    return ocr ? template_.SaveHeadersInTransaction() : kOk;
  });
  if (saved == kOk && ocr) template_.SaveCommitted();
  return saved;
}

ResultCode COcrIndex::StoringSampleFile(const Steps& steps) {
  std::string path;
  const ResultCode saved = InOneTransaction([&](StoredZones& stored) {
    // The path is settled before the steps, which may delete the record that holds it. When the
    // last OCR zone becomes MANUAL, the OCR data goes, but the path read here is still written to
    // the validation record.
    TARNEL_TRY(SampleFileToStore(path));
    TARNEL_TRY(steps(stored));
    return StoreSampleFile(stored, path);
  });
  // The template's file counts as stored only if it is the one that was written. The path may
  // instead be one that another workstation stored.
  if (saved == kOk && path == template_.m_sampleFile) template_.SampleFileStored();
  return saved;
}

// Where no file is stored, this workstation's is the one that the zones are drawn on.
ResultCode COcrIndex::SampleFileToStore(std::string& path) {
  path = template_.m_sampleFile;
  // A file changed on this workstation wins. Otherwise the stored one is kept, looked for first
  // with the OCR data and then in the validation record.
  if (template_.SampleFileChanged()) return kOk;
  std::string stored;
  TARNEL_TRY(template_.LoadStoredSampleFile(stored));
  if (stored.empty()) {
    const ResultCode loaded = indexDb_.LoadClassValidateText(stored);
    if (loaded != kNoSuchEntry) TARNEL_TRY(loaded);
  }
  if (!stored.empty()) path = stored;
  return kOk;
}

// The OCR header holds it while OCR zones are stored, the validation record while MANUAL zones are.
ResultCode COcrIndex::StoreSampleFile(const StoredZones& stored, const std::string& path) {
  // The counts are those after the steps. With two OCR zones and one MANUAL zone, the path is
  // written to both places.
  if (stored.CountOcrZones() != 0) TARNEL_TRY(template_.StoreSampleFile(path));
  return stored.CountManualZones() != 0 ? indexDb_.SaveClassValidateText(path) : kOk;
}

ResultCode COcrIndex::InOneTransaction(const Steps& steps, LmrLockMask locks) {
  const ScopedLockOption ocrLocks(template_.m_lockMask, locks);
  const ScopedLockOption manualLocks(indexDb_.m_lockMask, locks);
  // Copied before anything is read or changed, since the steps edit the list directly and
  // ReadStoredZones overwrites the header id.
  const ZoneCursor before = *this;
  const int32_t headerId = template_.m_indexingHeaderId;

  // All the locks before the first look, so that nobody changes what the steps go by.
  LmrOcrZone transaction;
  transaction.writeMask = locks;
  TARNEL_TRY(transaction.Open(*database_, kOpenUpdate));
  ResultCode result = transaction.StartTransaction();
  if (result == kOk) result = transaction.WriteLock();
  ZoneList zones;
  if (result == kOk) result = ReadStoredZones(zones);
  // Noted before the steps, which may set the id to 0 when they delete the indexing data.
  const int32_t storedHeaderId = template_.m_indexingHeaderId;
  if (result == kOk) {
    // The object gets its own copy, so `zones` still holds what was read when the list has to be
    // replaced below.
    StoredZones stored(zones);
    result = steps(stored);
  }
  // A step may fail without a failure of the engine, which would have aborted.
  if (result != kOk) transaction.AbortTransaction();
  // Even when all steps succeeded, the change counts only if this succeeds too. An earlier failure
  // is not overwritten by the result of closing.
  const ResultCode committed = transaction.Close(kCloseEnd);
  if (result == kOk) result = committed;
  if (result == kOk) return kOk;

  const bool outdated = result == kErrZonesChanged;
  // The header id and the list go back as a pair, because the keys of OCR entries are header ids.
  // Restoring one without the other would make SameZone fail for zones that have not changed.
  template_.m_indexingHeaderId = outdated ? storedHeaderId : headerId;
  static_cast<ZoneCursor&>(*this) = outdated ? StoredZones(zones) : before;
  return result;
}

// The class's indexing header is what is stored too: another workstation may have deleted it, or
// replaced it. The changes that follow go to that one.
ResultCode COcrIndex::ReadStoredZones(ZoneList& zones) {
  int32_t headerId = 0;
  const ResultCode located = template_.LocateIndexingHeader(docClassId_, headerId);
  // A missing header is no failure here, because a class with only MANUAL zones has none.
  if (located != COcrIndexTemplate::kNoIndexingHeader) TARNEL_TRY(located);
  template_.m_indexingHeaderId = headerId;
  int ocrZones = 0;
  return ReadZones(zones, ocrZones);
}

ResultCode COcrIndex::ReadZones(ZoneList& zones, int& ocrZones) {
  TARNEL_TRY(template_.BuildZoneList(zones));
  // Taken between the two reads, while the list holds OCR records alone. Callers must therefore
  // pass an empty list.
  ocrZones = static_cast<int>(zones.size());
  int16_t manualZones = 0;
  return indexDb_.BuildZoneList(zones, manualZones);
}

ResultCode COcrIndex::CheckPlace(const StoredZones& stored) {
  const CurrentZone& zone = template_;
  const Entry listed = Find(zone.m_page, zone.m_zone);
  // If three zones are stored on the page, a new zone must be number 4. If another workstation has
  // added one meanwhile, the count is 4 instead of 3 and the save is refused.
  const bool placeFits =
      listed ? stored.Holds(*listed) : stored.CountZonesOnPage(zone.m_page) == zone.m_zone - 1;
  // Field 0 means no field. Several zones may have none, so it is never taken.
  const bool fieldFree = zone.m_indexFieldId == 0 ||
                         !stored.FieldElsewhere(zone.m_indexFieldId, zone.m_page, zone.m_zone);
  return placeFits && fieldFree ? kOk : ZonesChanged();
}

ResultCode COcrIndex::CheckZone(const StoredZones& stored, const CZoneEntry& entry) {
  return stored.Holds(entry) ? kOk : ZonesChanged();
}

ResultCode COcrIndex::ZonesChanged() {
  VlxError error(environment_);
  // InOneTransaction recognises an outdated list by this code alone, so steps must pass it on
  // unchanged.
  return VlxReportError(error, kErrZonesChanged);
}

// A field keeps its descriptor when it loses its zone on a class with the "Index" queue.
ResultCode COcrIndex::SaveManualZone() {
  const CurrentZone& zone = template_;
  const auto write = indexDb_.FieldHasZone(docClassId_, zone.m_indexFieldId)
                         ? &CIndexDb::UpdateDescriptor
                         : &CIndexDb::AddDescriptor;
  return (indexDb_.*write)(zone.m_indexFieldId, zone.m_page, zone.m_zone, zone.m_zoneRect);
}

void COcrIndex::AddCurrentZone(StoredZones& stored) {
  // The key follows the rule that SameZone relies on: the header's id for an OCR zone, the class's
  // id for a MANUAL one. Any other key would make the next change look like one by another
  // workstation.
  const CZoneEntry entry{
      .key = IsOcrKind(template_.m_zoneKind) ? template_.m_indexingHeaderId : docClassId_,
      .kind = template_.m_zoneKind,
      .fieldId = template_.m_indexFieldId,
      .page = template_.m_page,
      .zone = template_.m_zone};
  stored.PutEntry(entry);
  PutEntry(entry);
}

ResultCode COcrIndex::WritePageCount(const StoredZones& stored) {
  const int16_t pages = stored.CountPages().ocr;
  // Without OCR pages there may be no header left to write to, as after SaveCurrentZone has turned
  // the last OCR zone into a MANUAL one. Then only the member becomes 0.
  if (pages != 0) TARNEL_TRY(template_.UpdateOcrPageCount(pages));
  template_.m_ocrPageCount = pages;
  return kOk;
}

ResultCode COcrIndex::ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect) {
  const Entry entry = Find(page, zone);
  if (!entry) return kAnswerNo;
  // The answer is kept outside the steps, because a step that returned kAnswerYes would count as
  // failed. FailureOf lets only real failures through.
  ResultCode answer = kAnswerNo;
  const ResultCode looked = InOneTransaction([&](const StoredZones& stored) {
    TARNEL_TRY(CheckZone(stored, *entry));
    answer = IsOcrKind(entry->kind) ? template_.ZoneRectChanged(page, zone, rect)
                                    : indexDb_.ZoneRectChanged(page, zone, rect);
    return FailureOf(answer);
  });
  return looked == kOk ? answer : looked;
}

ResultCode COcrIndex::WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect) {
  const Entry entry = Find(page, zone);
  if (!entry) return kNoSuchEntry;
  return InOneTransaction([&](const StoredZones& stored) {
    TARNEL_TRY(CheckZone(stored, *entry));
    // A MANUAL zone is addressed by its field, since its record is that field's descriptor.
    return IsOcrKind(entry->kind) ? template_.WriteZoneRect(page, zone, rect)
                                  : indexDb_.SetDescriptorZone(entry->fieldId, rect);
  });
}

ResultCode COcrIndex::FieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId) {
  const ResultCode answer = indexDb_.IsFieldOnOtherZone(page, zone, fieldId);
  // The template is asked only when the index-field side has no entry. Any other result, failures
  // included, is returned as it is. No locks are held here, so CheckPlace tests the field again at
  // the save.
  return answer == kNoSuchEntry ? template_.IsFieldOnOtherZone(page, zone, fieldId) : answer;
}

ResultCode COcrIndex::DeleteZone(int16_t page, int16_t zone) {
  const Entry entry = Find(page, zone);
  if (!entry) return kNoSuchEntry;
  return InOneTransaction([&](StoredZones& stored) { return DeleteStoredZone(stored, *entry); });
}

ResultCode COcrIndex::DeleteStoredZone(StoredZones& stored, const CZoneEntry& entry) {
  if (!stored.HoldsPage(*this, entry.page)) return ZonesChanged();
  // The numbers stay as they are at first, so that the next step can still address the later zones
  // by the numbers they are stored under.
  TARNEL_TRY(DeleteZoneKeepNumbers(stored, entry));
  TARNEL_TRY(RenumberAfterDelete(stored, entry.page, entry.zone));
  TARNEL_TRY(WritePageCount(stored));
  return DropUnusedData(stored, entry.kind);
}

ResultCode COcrIndex::DeleteZoneKeepNumbers(StoredZones& stored, const CZoneEntry& entry) {
  if (IsOcrKind(entry.kind)) {
    TARNEL_TRY(template_.DeleteZone(template_.m_indexingHeaderId, entry.page, entry.zone));
  } else {
    const ResultCode keep = IndexQueueNeedsDescriptors();
    TARNEL_TRY(FailureOf(keep));
    // The "Index" queue still needs the descriptor, so in that case only its zone is cleared.
    TARNEL_TRY(keep == kAnswerYes ? indexDb_.ClearDescriptorZone(entry.fieldId)
                                  : indexDb_.DeleteDescriptor(entry.fieldId));
  }
  stored.RemoveEntry(entry.page, entry.zone);
  RemoveEntry(entry.page, entry.zone);
  return kOk;
}

ResultCode COcrIndex::DropUnusedData(const StoredZones& stored, int32_t kind) {
  if (IsOcrKind(kind)) return stored.CountOcrZones() == 0 ? DropOcrData() : kOk;
  return stored.CountManualZones() == 0 ? DropSampleText() : kOk;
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
  // From here on 0 means that the class has no indexing header, which GetStartStatus and
  // DeleteAllData test for. If the transaction fails, InOneTransaction puts the former id back.
  template_.m_indexingHeaderId = 0;
  return kOk;
}

ResultCode COcrIndex::RenumberAfterDelete(StoredZones& stored, int16_t page, int16_t zone) {
  // The list is sorted, so the lower numbers move first and each zone takes a number that has just
  // become free. After zone 2 of 4 is deleted, 3 becomes 2 and then 4 becomes 3. In the other
  // order, 4 would meet the existing 3.
  for (const CZoneEntry& entry : entries_) {
    if (entry.page != page || entry.zone <= zone) continue;
    const auto lower = static_cast<int16_t>(entry.zone - 1);
    TARNEL_TRY(IsOcrKind(entry.kind) ? template_.RenumberZone(page, entry.zone, lower)
                                     : indexDb_.RenumberZone(page, entry.zone, lower));
  }
  // The two lists follow only after the loop, which reads the old numbers from entries_.
  stored.LowerNumbersAfter(page, zone);
  LowerNumbersAfter(page, zone);
  return kOk;
}

ResultCode COcrIndex::IndexQueueNeedsDescriptors() {
  // The result is yes, no or a failure, so callers pass it through FailureOf before they compare
  // it with kAnswerYes.
  return CAdminTemplate(environment_).CheckDocClassQueues(database_, docClassId_);
}

ResultCode COcrIndex::DeleteAllData() {
  return InOneTransaction([&](const StoredZones& stored) {
    if (!stored.HoldsOnly(*this)) return ZonesChanged();
    // What is stored decides, not the list, so nothing is cleared for MANUAL zones that are
    // already gone.
    if (stored.CountManualZones() != 0) {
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
  });
}

ResultCode COcrIndex::DeleteObsoleteData() {
  int32_t headerId = 0;
  // Asked before the transaction, so a class without an indexing header takes no locks.
  const ResultCode located = template_.LocateIndexingHeader(docClassId_, headerId);
  if (located == COcrIndexTemplate::kNoIndexingHeader) return kOk;
  TARNEL_TRY(located);
  return InOneTransaction([&](StoredZones& stored) { return DeleteObsoleteZones(stored); },
                          kObsoleteDataLocks);
}

ResultCode COcrIndex::DeleteObsoleteZones(StoredZones& stored) {
  // From the end, so that a deletion renumbers only zones that have been seen.
  CAdminTemplate admin(environment_, kObsoleteDataLocks);
  // The loop runs over a reversed copy, because the deletions inside it change entries_.
  for (const CZoneEntry& entry : ZoneList(entries_.rbegin(), entries_.rend())) {
    // A zone without a field cannot have lost it.
    if (entry.fieldId == 0) continue;
    const ResultCode inClass = admin.DocClassIndexExists(database_, docClassId_, entry.fieldId);
    TARNEL_TRY(FailureOf(inClass));
    if (inClass == kAnswerNo) TARNEL_TRY(DropObsoleteField(stored, entry));
  }
  return kOk;
}

ResultCode COcrIndex::DropObsoleteField(StoredZones& stored, CZoneEntry entry) {
  if (entry.kind != ZONE_REGISTRATION) return DeleteStoredZone(stored, entry);
  TARNEL_TRY(CheckZone(stored, entry));
  // The registration point is known only once the zone is loaded, so this zone replaces the
  // template's current one.
  TARNEL_TRY(LoadStoredZone(entry));
  if (template_.m_regPoint.x == 0 || template_.m_regPoint.y == 0) return kOk;
  TARNEL_TRY(template_.DetachZoneField(entry.page, entry.zone));
  // The entry is a copy and can be changed here. Both lists must show the field as gone, or the
  // next check of this zone would find a difference.
  entry.fieldId = 0;
  stored.PutEntry(entry);
  PutEntry(entry);
  return kOk;
}

}  // namespace tarnel
