// What both kinds of OCR setup store: the OCR header, the settings record and the zones.
#include "lib/ocrmodel/ocrgtpl.h"

#include <array>
#include <bit>

#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrocr.h"
#include "lib/lmr/lmrqueue.h"
#include "lib/ocrmodel/record_job.h"
#include "lib/ocrmodel/stored_form.h"

namespace tarnel {
namespace {

using HeaderJob = RecordJob<LmrOcrHeader>;
using ZoneJob = RecordJob<LmrOcrZone>;

constexpr std::string_view kIndexQueueName = "OCR Index";
constexpr std::string_view kFullTextQueueName = "OCR Full Text";

constexpr StepReports kHeaderReports{.open = kErrHeaderOpen,
                                     .missing = kErrHeaderMissing,
                                     .find = kErrDatabaseStep,
                                     .read = kErrOcrRead,
                                     .add = kErrHeaderAdd,
                                     .write = kErrHeaderWrite,
                                     .remove = kErrHeaderDelete};

constexpr StepReports kZoneReports{.open = kErrZoneOpen,
                                   .missing = kErrZoneMissing,
                                   .find = kErrDatabaseStep,
                                   .read = kErrOcrRead,
                                   .add = kErrZoneAdd,
                                   .write = kErrZoneWrite,
                                   .remove = kErrZoneDelete};

// Names no code for any step. BuildZoneList, RenumberZone and DetachZoneField work with it.
constexpr StepReports kUnreported;

// A page or zone of 0 stands for any. An owner of 0 would too, and so reach into other classes; it
// becomes an id that no record has.
OcrZoneFilter ZonesOf(int32_t ownerId, int16_t page = 0, int16_t zone = 0, int32_t fieldId = 0) {
  // ZonesOf(0, 3, 1) thus searches owner -1 and finds nothing, instead of zone 1 on page 3 of
  // whichever setup comes first.
  constexpr LmrId kNoOwner = -1;
  return {ownerId != 0 ? ownerId : kNoOwner, page, zone, fieldId};
}

OcrCleanupValues HalfOf(const OcrZoneRecord& record, SetupKind kind) {
  return kind == SetupKind::kIndexing ? record.settings.indexing : record.settings.fullText;
}

// The program that adds the record leaves the other half zero, which is no value of most
// parameters.
bool HasHalf(const OcrZoneRecord& record, SetupKind kind) {
  return HalfOf(record, kind) != OcrCleanupValues{};
}

void SetHalf(OcrZoneRecord& record, SetupKind kind, const OcrCleanupValues& values) {
  if (kind == SetupKind::kIndexing) {
    record.settings.indexing = values;
  } else {
    record.settings.fullText = values;
  }
}

// Of each value, the one of `mine` where that differs from what it was read or stored as, else the
// one of `stored`, which another program may have written since.
template <typename Values>
Values Merged(const Values& stored, const Values& mine, const Values& asStored) {
  using Array = std::array<int32_t, sizeof(Values) / sizeof(int32_t)>;
  // The values are compared as a row of int32_t, so the structure may hold nothing else. A size
  // that is no multiple of four bytes stops the build here.
  static_assert(sizeof(Values) == sizeof(Array));
  auto merged = std::bit_cast<Array>(stored);
  const auto own = std::bit_cast<Array>(mine);
  const auto before = std::bit_cast<Array>(asStored);
  for (size_t i = 0; i < merged.size(); ++i) {
    // With 5, 7 stored, 5, 6 read earlier and 8, 6 held now, the result is 8, 7: the own edit of
    // the first value and the other program's of the second. Where both changed the same value,
    // the own one wins.
    if (own[i] != before[i]) merged[i] = own[i];
  }
  return std::bit_cast<Values>(merged);
}

// Whether the text would be stored as `stored` is; a longer one is cut.
template <size_t N>
bool StoresAs(std::string_view text, const os::FixedText<N>& stored) {
  // The text takes the same cut before it is compared. Without that, a text too long for its field
  // would count as changed again after each save.
  return os::FixedText<N>(text) == stored;
}

RegistrationPoint PointOf(const OcrZoneValues& stored) {
  return {stored.registrationX, stored.registrationY};
}

}  // namespace

COcrTemplate::COcrTemplate(LmrDatabase* database, SetupKind kind, int32_t docClassId,
                           const VlxEnvironment* environment)
    : m_pDatabase(database), m_kind(kind), m_docClassId(docClassId), m_error(environment) {
  // The baseline for Merged has to exist before anything is loaded. A parameter counts as edited
  // from here on when it differs from these initial values.
  asStored_.cleanup = StoredCleanup(cleanup());
}

JobContext COcrTemplate::Context() { return {*m_pDatabase, m_error, m_lockMask}; }

void COcrTemplate::SetIndexDefaults() {
  options() = kIndexDefaults;
  m_zoneKind = ZONE_OCR;
}

// The full-text setup lives under a fixed page and zone number, so these are set with the options.
// SetIndexDefaults leaves the current page and zone alone.
void COcrTemplate::SetFullTextDefaults() {
  options() = kFullTextDefaults;
  m_zoneKind = ZONE_OCR;
  m_page = kFullTextPage;
  m_zone = kFullTextZone;
}

// ---- The OCR header

ResultCode COcrTemplate::LoadHeader(SetupKind kind) {
  HeaderJob header(Context(), kHeaderReports, {.docClassId = m_docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenReadOnly, found));
  if (found) {
    m_fullTextHeaderId = header->fullTextHeaderId;
    m_indexingHeaderId = header->indexingHeaderId;
    m_dictionary = header->dictionary;
    m_sampleFile = header->sampleFile;
    m_language = header->language;
    m_country = header->country;
    // This copy is what FillHeader and Merged-style saving measure edits against; it must be taken
    // from the members just loaded, before the user can change them.
    asStored_.dictionary = m_dictionary;
    asStored_.sampleFile = m_sampleFile;
    asStored_.language = m_language;
    asStored_.country = m_country;
    m_kind = kind;
    TARNEL_TRY(header.Close());
    // A header may exist for the sake of the other kind alone. Then the own id is 0, and the setup
    // takes the defaults below although the dictionary, language and country of the header stay
    // loaded.
    if (OwnHeaderId() != 0) return kOk;
  } else {
    m_indexFieldId = 0;
    TARNEL_TRY(header.Close(kCloseEnd));
  }

  if (kind == SetupKind::kIndexing) {
    SetIndexDefaults();
  } else {
    SetFullTextDefaults();
  }
  // The settings record belongs to the class and not to a header, so it can hold values even where
  // this kind of setup has not been saved. The not-found result then tells the caller that the
  // options are defaults.
  TARNEL_TRY(LoadSettings(kind));
  return LMR_NOT_FOUND;
}

ResultCode COcrTemplate::HeaderExists(int32_t& fullTextHeaderId, int32_t& indexingHeaderId) {
  HeaderJob header(Context(), kHeaderReports, {.docClassId = m_docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenUpdate, found));
  // Without a header the two ids are left untouched. A caller has to preset them, as SaveHeader
  // does, or clear them on a no, as DeleteSetup does.
  if (found) {
    fullTextHeaderId = header->fullTextHeaderId;
    indexingHeaderId = header->indexingHeaderId;
  }
  return header.CloseAndAnswer(found);
}

ResultCode COcrTemplate::DeleteSetup(const std::function<ResultCode()>& steps) {
  // A lock mask that is already set means that the caller has a transaction open. Its mask is then
  // kept and the close at the end leaves the transaction to it. With a mask of 0 this method sets
  // the locks and ends the transaction itself.
  const bool callersTransaction = m_lockMask != 0;
  const ScopedLockOption locks(m_lockMask,
                               callersTransaction ? m_lockMask : kOcrSaveLocks | kLockProcessDesc);

  // Its close commits, on every path. A full or read-only disk shows only there.
  HeaderJob transaction(Context(), kHeaderReports.With(&StepReports::close, kErrDatabaseStep));
  TARNEL_TRY(transaction.Open(kOpenUpdate));

  // The ids are read afresh inside the transaction, because another program may have added or
  // removed a setup since this object was loaded.
  const ResultCode exists = HeaderExists(m_fullTextHeaderId, m_indexingHeaderId);
  // Yes and no are result codes as well. FailureOf lets both pass, so that what returns here is a
  // real failure.
  TARNEL_TRY(FailureOf(exists));
  if (exists == kAnswerNo) m_fullTextHeaderId = m_indexingHeaderId = 0;
  // With no setup of this kind stored there is nothing to delete. The steps are skipped, and the
  // transaction is still closed in the normal way.
  if (OwnHeaderId() != 0) TARNEL_TRY(steps());
  return transaction.Close(callersTransaction ? kCloseKeep : kCloseEnd);
}

ResultCode COcrTemplate::SaveHeader() {
  // The ids go into locals, since HeaderExists would otherwise overwrite the member ids that are
  // about to be stored.
  int32_t fullTextHeaderId = 0;
  int32_t indexingHeaderId = 0;
  const ResultCode exists = HeaderExists(fullTextHeaderId, indexingHeaderId);
  TARNEL_TRY(FailureOf(exists));
  return exists == kAnswerYes ? UpdateHeader() : AddHeader();
}

void COcrTemplate::FillHeader(OcrHeaderRecord& header, bool update) const {
  // Just the id of the own kind is set, so an update keeps the other kind's setup attached to the
  // class.
  if (IsIndexing()) {
    header.indexingHeaderId = m_indexingHeaderId;
  } else {
    header.fullTextHeaderId = m_fullTextHeaderId;
  }
  // Another program keeps what it has stored of these since this one read them.
  if (!update || m_dictionary != asStored_.dictionary) header.dictionary = m_dictionary;
  if (IsIndexing() && (!update || SampleFileChanged())) header.sampleFile = m_sampleFile;
  // If this object read language 1 and left it, while another program has stored 2, the record
  // keeps 2. Had the user picked 3 here, 3 would be written.
  if (!update || m_language != asStored_.language) header.language = m_language;
  if (!update || m_country != asStored_.country) header.country = m_country;
}

void COcrTemplate::SaveCommitted() {
  // Belongs after the commit. Taken earlier, a save that then fails would leave its edits looking
  // stored, and the next update would skip them.
  asStored_ = {m_dictionary, m_sampleFile, m_language, m_country, StoredCleanup(cleanup())};
}

void COcrTemplate::TakeStoredSampleFile(std::string_view path) {
  m_sampleFile = path;
  SampleFileStored();
}

ResultCode COcrTemplate::LoadStoredSampleFile(std::string& path) {
  HeaderJob header(Context(), kHeaderReports, {.docClassId = m_docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenUpdate, found));
  // No header and a header without a sample file give the same empty path.
  path = found ? std::string(header->sampleFile) : std::string();
  return header.Close();
}

ResultCode COcrTemplate::StoreSampleFile(std::string_view path) {
  HeaderJob header(Context(), kHeaderReports, {.docClassId = m_docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenUpdate, found, kLockOcrSetup));
  // Without a header nothing is stored, and the call still succeeds. An equal path spares the
  // write.
  if (found && !StoresAs(path, header->sampleFile)) {
    header->sampleFile = path;
    TARNEL_TRY(header.Write());
  }
  return header.Close();
}

ResultCode COcrTemplate::AddHeader() {
  HeaderJob header(Context(), kHeaderReports);
  TARNEL_TRY(header.Open(kOpenUpdate, kLockOcrSetup));
  // This job has no filter and FillHeader does not set the class, so the id has to be put in here;
  // the searches by class would not find the record without it.
  header->docClassId = m_docClassId;
  FillHeader(*header, /*update=*/false);
  TARNEL_TRY(header.Add());
  return header.Close();
}

ResultCode COcrTemplate::UpdateHeader() {
  // The header was found a moment ago by HeaderExists, so a search that fails now is reported with
  // the same code as a missing header.
  HeaderJob header(Context(), kHeaderReports.With(&StepReports::find, kErrHeaderMissing),
                   {.docClassId = m_docClassId});
  TARNEL_TRY(header.FetchForUpdate(kLockOcrSetup));
  FillHeader(*header, /*update=*/true);
  TARNEL_TRY(header.Write());
  return header.Close();
}

ResultCode COcrTemplate::DetachSubHeader(int32_t docClassId, int32_t headerId) {
  HeaderJob header(Context(), kHeaderReports.With(&StepReports::write, kErrHeaderDetach),
                   {.docClassId = docClassId});
  TARNEL_TRY(header.FetchForUpdate(kLockOcrSetup));
  // With full-text id 12 and indexing id 15, detaching 15 clears that id and the sample file and
  // writes the record, because 12 is still in use. Detaching 12 afterwards leaves both at 0, and
  // the record is deleted.
  if (header->fullTextHeaderId == headerId) header->fullTextHeaderId = 0;
  if (header->indexingHeaderId == headerId) {
    header->indexingHeaderId = 0;
    header->sampleFile = "";
  }
  const bool inUse = header->fullTextHeaderId != 0 || header->indexingHeaderId != 0;
  TARNEL_TRY(inUse ? header.Write() : header.Delete());
  return header.Close();
}

ResultCode COcrTemplate::HeaderChanged() {
  HeaderJob header(Context(), kHeaderReports, {.docClassId = m_docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenReadOnly, found));
  if (!found) {
    m_error.Reset();
    return kErrHeaderMissing;
  }
  // The comparison is with the record as it is now and not with asStored_, so a value that another
  // program has stored since counts as a change too.
  return header.CloseComparison(!StoresAs(m_dictionary, header->dictionary) ||
                                (IsIndexing() && !StoresAs(m_sampleFile, header->sampleFile)) ||
                                m_language != header->language || m_country != header->country);
}

// ---- The settings record

ResultCode COcrTemplate::LoadSettings(SetupKind kind) {
  // Zones are owned by a header id, the settings record by the class id itself. The two must never
  // be the same number, or a search for one would find the other.
  ZoneJob settings(Context(), kZoneReports, ZonesOf(m_docClassId));
  bool found = false;
  TARNEL_TRY(settings.OpenAndLook(kOpenReadOnly, found));
  if (found && HasHalf(*settings, kind)) LoadCleanup(HalfOf(*settings, kind), cleanup());
  // Taken after the load and in stored form, so that it matches what SaveSettings computes for
  // unedited values. If no half was found, the values already held become the baseline.
  asStored_.cleanup = StoredCleanup(cleanup());
  return settings.Close();
}

ResultCode COcrTemplate::SaveSettings(SetupKind kind, bool commit) {
  ZoneJob settings(Context(), kZoneReports, ZonesOf(m_docClassId));
  bool found = false;
  TARNEL_TRY(settings.OpenAndLook(kOpenUpdate, found, kLockOcrSetup));
  if (!found) *settings = {.ownerId = m_docClassId};
  const OcrCleanupValues mine = StoredCleanup(cleanup());
  // An empty half must not be merged: with 0, 0 stored and 3, 4 both held and unedited, Merged
  // would keep the zeros. The held values are then taken whole.
  SetHalf(*settings, kind,
          found && HasHalf(*settings, kind)
              ? Merged(HalfOf(*settings, kind), mine, asStored_.cleanup)
              : mine);
  if (found) {
    TARNEL_TRY(settings.Write());
  } else if (m_cleanupEdited) {
    TARNEL_TRY(settings.Add());
  }
  return commit ? settings.Close(kCloseEnd) : settings.Close();
}

ResultCode COcrTemplate::SettingsChanged(SetupKind kind) {
  ZoneJob settings(Context(), kZoneReports, ZonesOf(m_docClassId));
  bool found = false;
  TARNEL_TRY(settings.OpenAndLook(kOpenReadOnly, found));
  TARNEL_TRY(settings.Close(kCloseEnd));
  // The job's buffer outlives the close, so the record can still be read. Where no half is stored
  // there is nothing to compare with, and the edit flag decides; a comparison with zeros would
  // report untouched defaults as a change.
  if (!found || !HasHalf(*settings, kind)) return ToAnswer(m_cleanupEdited);
  return ToAnswer(HalfOf(*settings, kind) != StoredCleanup(cleanup()));
}

ResultCode COcrTemplate::DeleteSettingsUnlessShared() {
  bool hasQueue = false;
  // One record serves both kinds, so the queue asked for is that of the other kind.
  TARNEL_TRY(DocClassHasQueue(IsIndexing() ? kFullTextQueueName : kIndexQueueName, hasQueue));

  // The host adds a queue to the route only after the program that set it up has ended.
  const bool hasSetup = (IsIndexing() ? m_fullTextHeaderId : m_indexingHeaderId) != 0;
  // Page and zone 0 select the settings record of the class, and DeleteZone accepts its absence in
  // that case.
  return hasQueue || hasSetup ? kOk : DeleteZone(m_docClassId, 0, 0);
}

ResultCode COcrTemplate::DocClassHasQueue(std::string_view queueName, bool& has) {
  has = false;
  // Leaves out m_lockMask, so the lock option set for a surrounding DeleteSetup is not handed to
  // these two reads.
  const JobContext ownLocks{*m_pDatabase, m_error};

  RecordJob<LmrProcessDesc> queue(
      ownLocks, {.missing = kErrDatabaseStep, .find = kErrDatabaseStep, .read = kErrProcessRead});
  queue.object.filter.name = queueName;
  TARNEL_TRY(queue.Open(kOpenNormal));
  TARNEL_TRY(queue.Find());
  TARNEL_TRY(queue.Read());
  TARNEL_TRY(queue.Close());

  RecordJob<LmrDocClass> docClass(ownLocks, {.read = kErrClassRead}, {.id = m_docClassId});
  TARNEL_TRY(docClass.Open(kOpenNormal));
  // Next is used here so that a class that does not exist and a search that failed can be told
  // apart by their codes.
  if (const ResultCode result = docClass.Next(); result != kOk) {
    return result == LMR_NOT_FOUND ? kErrClassMissing : kErrClassFind;
  }
  TARNEL_TRY(docClass.Read());
  has = docClass.object.HasQueue(queue->processId);
  return docClass.Close();
}

// ---- Zones

ResultCode COcrTemplate::LoadZone(int32_t ownerId, int16_t page, int16_t zone) {
  ZoneJob stored(Context(), kZoneReports, ZonesOf(ownerId, page, zone));
  TARNEL_TRY(stored.Fetch());
  const OcrZoneValues values = stored->values;
  // Page and zone come from the record and not from the arguments, since an argument of 0 matches
  // any zone and the caller may not know which one it got.
  m_page = stored->page;
  m_zone = stored->zone;
  m_zoneRect = RectOf(values);
  m_regPoint = PointOf(values);
  m_registrationText = stored->text;
  m_indexFieldId = stored->fieldId;
  m_zoneKind = values.kind;
  options() = OptionsOf(values);
  return stored.Close();
}

ResultCode COcrTemplate::LoadCurrentZone(int32_t ownerId) {
  return LoadZone(ownerId, m_page, m_zone);
}

ResultCode COcrTemplate::LoadZoneAt(int16_t page, int16_t zone, ZoneRect& rect) {
  // The zone becomes the current one: its options, text and field replace those held by the
  // object, unsaved edits included.
  TARNEL_TRY(LoadZone(m_indexingHeaderId, page, zone));
  rect = m_zoneRect;
  return kOk;
}

void COcrTemplate::FillZone(OcrZoneRecord& zone) const {
  // The copy starts from the stored values, so whatever the steps below do not set is written back
  // as it was.
  OcrZoneValues values = zone.values;
  StoreRect(m_zoneRect, values);
  StoreOptions(*this, values);
  values.registrationX = m_regPoint.x;
  values.registrationY = m_regPoint.y;
  // The kind is worked out anew and m_zoneKind is not consulted. In an index setup a registration
  // point of (0, 25) makes a registration zone and (40, 0) an OCR zone; a full-text zone is always
  // OCR.
  values.kind = IsIndexing() && m_regPoint.y != 0 ? ZONE_REGISTRATION : ZONE_OCR;
  zone.values = values;
  zone.fieldId = m_indexFieldId;
  zone.page = m_page;
  zone.zone = m_zone;
  zone.text = m_registrationText;
}

ResultCode COcrTemplate::SaveZone(int32_t ownerId, bool commit) {
  // Page and zone must be set by now. A 0 in either matches any zone of the owner, and the record
  // found would be overwritten.
  ZoneJob zone(Context(), kZoneReports, ZonesOf(ownerId, m_page, m_zone));
  bool found = false;
  TARNEL_TRY(zone.OpenAndLook(kOpenUpdate, found, kLockOcrSetup));

  // A search leaves the last record that it passed in the buffer.
  if (!found) *zone = {.ownerId = ownerId};
  FillZone(*zone);
  TARNEL_TRY(found ? zone.Write() : zone.Add());
  return commit ? zone.Close(kCloseEnd) : zone.Close();
}

ResultCode COcrTemplate::ZoneExists(int32_t ownerId, bool settings) {
  // A setup that was not saved has no zones, which is answered without a search. The settings
  // record does not depend on a header, so it is looked for anyway.
  if (!settings && ownerId == 0) return kAnswerNo;
  ZoneJob zone(Context(), kZoneReports,
               settings ? ZonesOf(m_docClassId) : ZonesOf(ownerId, m_page, m_zone));
  bool found = false;
  TARNEL_TRY(zone.OpenAndLook(kOpenUpdate, found));
  return zone.CloseAndAnswer(found);
}

ResultCode COcrTemplate::WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect) {
  ZoneJob stored(Context(), kZoneReports, ZonesOf(m_indexingHeaderId, page, zone));
  TARNEL_TRY(stored.FetchForUpdate());
  // Only the rectangle changes. Options, field and text stay as stored, and so does the current
  // zone of this object.
  OcrZoneValues values = stored->values;
  StoreRect(rect, values);
  stored->values = values;
  TARNEL_TRY(stored.Write());
  return stored.Close();
}

ResultCode COcrTemplate::ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect) {
  // Without a stored setup there is no rectangle to differ from. Going on would make Fetch report
  // a missing zone.
  if (OwnHeaderId() == 0) return kAnswerNo;
  ZoneJob stored(Context(), kZoneReports, ZonesOf(OwnHeaderId(), page, zone));
  TARNEL_TRY(stored.Fetch());
  return stored.CloseComparison(RectOf(OcrZoneValues(stored->values)) != rect);
}

ResultCode COcrTemplate::ZoneOptionsChanged() {
  if (OwnHeaderId() == 0) return kAnswerNo;
  ZoneJob stored(Context(), kZoneReports, ZonesOf(OwnHeaderId(), m_page, m_zone));
  TARNEL_TRY(stored.Fetch());
  const OcrZoneValues values = stored->values;
  // Covers the field, the kind and the full set of options. Rectangle, registration point and text
  // are left to CurrentZoneChanged.
  return stored.CloseComparison(stored->fieldId != m_indexFieldId || values.kind != m_zoneKind ||
                                OptionsOf(values) != options());
}

ResultCode COcrTemplate::CurrentZoneChanged() {
  // Zone 0 stands for no current zone; as a filter it would match any zone of the page.
  if (m_zone == 0) return kAnswerNo;
  ZoneJob stored(Context(), kZoneReports, ZonesOf(OwnHeaderId(), m_page, m_zone));
  TARNEL_TRY(stored.Fetch());
  const OcrZoneValues values = stored->values;
  // Of the options, spell mode and text content alone are compared here; ZoneOptionsChanged
  // compares them all.
  return stored.CloseComparison(stored->fieldId != m_indexFieldId ||
                                values.spellMode != m_spellMode ||
                                values.textContent != m_textContent || values.kind != m_zoneKind ||
                                RectOf(values) != m_zoneRect || PointOf(values) != m_regPoint ||
                                !StoresAs(m_registrationText, stored->text));
}

ResultCode COcrTemplate::SpellModeChanged() {
  ZoneJob stored(Context(), kZoneReports, ZonesOf(m_fullTextHeaderId, m_page, m_zone));
  bool found = false;
  TARNEL_TRY(stored.OpenAndLook(kOpenReadOnly, found));
  // A zone that is not stored counts as unchanged, which is why this looks for the record and does
  // not fetch it.
  return stored.CloseComparison(found && stored->values.spellMode != m_spellMode);
}

ResultCode COcrTemplate::DeleteZone(int32_t ownerId, int16_t page, int16_t zone) {
  ZoneJob stored(Context(), kZoneReports, ZonesOf(ownerId, page, zone));
  bool found = false;
  TARNEL_TRY(stored.OpenAndLook(kOpenUpdate, found, kLockOcrSetup));
  if (found) {
    TARNEL_TRY(stored.Delete());
  } else if (page != 0 || zone != 0) {
    return stored.Check(LMR_NOT_FOUND, kErrZoneMissing);
  }
  return stored.Close();
}

ResultCode COcrTemplate::DeleteAllZones(int32_t ownerId) {
  // An owner id of 0 selects no record here, so a setup without a header cannot empty another one.
  ZoneJob zones(Context(), kZoneReports, ZonesOf(ownerId));
  TARNEL_TRY(zones.Open(kOpenUpdate, kLockOcrSetup));
  TARNEL_TRY(zones.ForEach([&] { return zones.Delete(); }));
  return zones.Close();
}

ResultCode COcrTemplate::BuildZoneList(ZoneList& list) {
  if (m_indexingHeaderId == 0) return kOk;
  ZoneJob zones(Context(), kUnreported, ZonesOf(m_indexingHeaderId));
  TARNEL_TRY(zones.Open(kOpenReadOnly, kLockOcrSetup));
  TARNEL_TRY(zones.ForEach([&] {
    // The zone on the full-text page is no index zone and stays out of the list. With no indexing
    // header the list is returned as it was passed in.
    if (zones->page != kFullTextPage) {
      InsertZoneSorted(
          list, {zones->ownerId, zones->values.kind, zones->fieldId, zones->page, zones->zone});
    }
    return kOk;
  }));
  m_error.Reset();
  return zones.Close();
}

ResultCode COcrTemplate::IsFieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId) {
  if (m_indexingHeaderId == 0) return kAnswerNo;
  ZoneJob stored(Context(), kZoneReports, ZonesOf(m_indexingHeaderId, 0, 0, fieldId));
  bool found = false;
  TARNEL_TRY(stored.OpenAndLook(kOpenReadOnly, found));
  // With field 7 on page 1 zone 2, asking for that zone answers no and asking for page 1 zone 3
  // answers yes. The field id must not be 0, which would match any zone.
  return stored.CloseAndAnswer(found && (stored->page != page || stored->zone != zone));
}

ResultCode COcrTemplate::RenumberZone(int16_t page, int16_t zone, int16_t newZone) {
  ZoneJob stored(Context(), kUnreported, ZonesOf(m_indexingHeaderId, page, zone));
  TARNEL_TRY(stored.FetchForUpdate(kLockOcrSetup));
  // Whether the new number is free is not checked, so the caller has to order its moves: 3 to 4
  // first and then 2 to 3, or two records would share number 3 for a while.
  stored->zone = newZone;
  TARNEL_TRY(stored.Write());
  return stored.Close();
}

ResultCode COcrTemplate::DetachZoneField(int16_t page, int16_t zone) {
  ZoneJob stored(Context(), kUnreported, ZonesOf(m_indexingHeaderId, page, zone));
  TARNEL_TRY(stored.FetchForUpdate(kLockOcrSetup));
  stored->fieldId = 0;
  // The zone survives the loss of its field as a registration zone, with its rectangle, options
  // and text kept.
  stored->values.kind = ZONE_REGISTRATION;
  TARNEL_TRY(stored.Write());
  return stored.Close();
}

}  // namespace tarnel
