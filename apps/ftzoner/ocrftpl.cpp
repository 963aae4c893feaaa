// The setup of a document class's "OCR Full Text" queue.
#include "apps/ftzoner/ocrftpl.h"

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/record_job.h"
#include "lib/ocrmodel/sub_header.h"
#include "lib/vlx/report.h"

namespace tarnel {
namespace {

using HeaderJob = RecordJob<LmrOcrFullTextHeader>;

constexpr StepReports kReadReports{.open = kErrHeaderOpen,
                                   .missing = kErrFullTextHeaderMissing,
                                   .find = kErrDatabaseStep,
                                   .read = kErrFullTextHeaderRead};

// A failed lookup is reported as a missing header here, whereas kReadReports names the database
// step.
constexpr StepReports kChangeReports{.open = kErrHeaderOpen,
                                     .missing = kErrFullTextHeaderMissing,
                                     .find = kErrFullTextHeaderMissing,
                                     .read = kErrFullTextHeaderRead,
                                     .write = kErrHeaderWrite,
                                     .remove = kErrFullTextHeaderDelete};

// The record keeps the output format in 16 signed bits. Code 0x8001 is stored as -32767; the cast
// to uint16_t brings back 32769, where plain widening would give a negative number that matches no
// code.
FullTextSettings SettingsOf(const OcrFullTextHeaderRecord& header) {
  return {.m_settingsFlag = header.settingsFlag,
          .m_outputFormat = static_cast<uint16_t>(header.outputFormat),
          .m_errorFlag = header.errorFlag,
          .m_noOcrOnSeparators = header.skipSeparatorSheets != 0};
}

}  // namespace

ResultCode COcrFullTextTemplate::Load() {
  const ResultCode result = LoadHeader(SetupKind::kFullText);
  // No setup is stored, so the steps below would have no header id to read by.
  if (result == LMR_NOT_FOUND) {
    m_noOcrOnSeparators = false;
    return kOk;
  }
  TARNEL_TRY(result);
  TARNEL_TRY(LoadFullTextHeader());
  TARNEL_TRY(LoadCurrentZone(m_fullTextHeaderId));
  return LoadSettings(SetupKind::kFullText);
}

ResultCode COcrFullTextTemplate::LoadFullTextHeader() {
  // LoadCurrentZone is given only the header's id, so Load relies on the page and zone being set
  // here first.
  m_page = kFullTextPage;
  m_zone = kFullTextZone;
  HeaderJob header(Context(), kReadReports, {m_docClassId, m_fullTextHeaderId});
  TARNEL_TRY(header.Fetch());
  static_cast<FullTextSettings&>(*this) = SettingsOf(*header);
  return header.Close();
}

ResultCode COcrFullTextTemplate::Save(int32_t& headerId) {
  // A lock option that the caller has set is kept; 0 stands for none and gets kOcrSaveLocks for
  // this call.
  const ScopedLockOption locks(m_lockMask, m_lockMask != 0 ? m_lockMask : kOcrSaveLocks);
  // AddFullTextHeader overwrites the id before the commit. On a first save that fails later, the
  // id goes from 0 to the new one and back to 0, so ChangesPending still answers
  // kErrHeaderMissing.
  const int32_t storedId = m_fullTextHeaderId;
  const ResultCode result = SaveRecords();
  if (result == kOk) {
    SaveCommitted();
    headerId = m_fullTextHeaderId;
    return kOk;
  }
  m_fullTextHeaderId = storedId;  // A new header was rolled back.

  // The commit is a close, whose failure no step reports.
  if (FacilityOf(result) == Facility::kDatabase) VlxReportError(m_error, kErrSaveFullText);
  return result;
}

// The full-text header goes first because the selection and the zone are stored under its id. Only
// the last step commits, so it must stay last: a failure before it returns with nothing committed.
ResultCode COcrFullTextTemplate::SaveRecords() {
  TARNEL_TRY(SaveFullTextHeader());
  TARNEL_TRY(SaveTemplateSelection(Context(),
                                   kSelectionReports.With(&StepReports::find, kErrSelectionOpen),
                                   m_docClassId, m_fullTextHeaderId));
  TARNEL_TRY(SaveHeader());
  TARNEL_TRY(SaveSettings(SetupKind::kFullText, /*commit=*/false));
  return SaveZone(m_fullTextHeaderId, /*commit=*/true);
}

ResultCode COcrFullTextTemplate::SaveFullTextHeader() {
  // Another workstation may have added the setup since it was loaded; a class has only one.
  TARNEL_TRY(FailureOf(HeaderExists(m_fullTextHeaderId, m_indexingHeaderId)));
  const ResultCode exists = ZoneExists(m_fullTextHeaderId, /*settings=*/false);
  // Lets a yes or no pass and returns only on a real failure; the answer is needed below.
  TARNEL_TRY(FailureOf(exists));
  return exists == kAnswerYes ? UpdateFullTextHeader() : AddFullTextHeader();
}

// Sets only these four fields, so an update keeps the id and class name that were read with the
// record.
void COcrFullTextTemplate::FillFullTextHeader(OcrFullTextHeaderRecord& header) const {
  header.outputFormat = static_cast<int16_t>(m_outputFormat);
  header.skipSeparatorSheets = m_noOcrOnSeparators ? 1 : 0;
  header.settingsFlag = m_settingsFlag;
  header.errorFlag = m_errorFlag;
}

ResultCode COcrFullTextTemplate::AddFullTextHeader() {
  HeaderJob header(Context(),
                   {.open = kErrHeaderOpen, .add = kErrHeaderAdd, .write = kErrHeaderAdd});
  TARNEL_TRY(header.Open(kOpenUpdate));
  FillFullTextHeader(*header);
  TARNEL_TRY(AddSubHeader(header, Context(), m_docClassId));
  // Taken after the record has been added, for the steps of SaveRecords that follow.
  m_fullTextHeaderId = header->id;
  return kOk;
}

ResultCode COcrFullTextTemplate::UpdateFullTextHeader() {
  HeaderJob header(Context(), kChangeReports, {m_docClassId, m_fullTextHeaderId});
  TARNEL_TRY(header.FetchForUpdate());
  FillFullTextHeader(*header);
  TARNEL_TRY(header.Write());
  return header.Close();
}

// DeleteSetup runs the steps, and the first failure ends them. Four of the five use
// m_fullTextHeaderId, so it must not change before the last one is done.
ResultCode COcrFullTextTemplate::DeleteFullTextData(int32_t docClassId) {
  return DeleteSetup([&] {
    TARNEL_TRY(DeleteZone(m_fullTextHeaderId, kFullTextPage, kFullTextZone));
    TARNEL_TRY(DeleteSettingsUnlessShared());
    TARNEL_TRY(DeleteFullTextHeader(docClassId));
    TARNEL_TRY(DeleteTemplateSelection(Context(), docClassId, m_fullTextHeaderId));
    return DetachSubHeader(docClassId, m_fullTextHeaderId);
  });
}

ResultCode COcrFullTextTemplate::DeleteFullTextHeader(int32_t docClassId) {
  HeaderJob header(Context(), kChangeReports, {docClassId, m_fullTextHeaderId});
  TARNEL_TRY(header.FetchForUpdate());
  TARNEL_TRY(header.Delete());
  return header.Close();
}

ResultCode COcrFullTextTemplate::ChangesPending() {
  if (m_fullTextHeaderId == 0) return kErrHeaderMissing;
  // A lock option set by the caller is used as it stands, and this method then releases nothing
  // itself.
  if (m_lockMask != 0) return CompareWithStored();

  // One set of read locks for all four; the comparison that ends the chain frees it. A failure
  // ends the chain early, with the locks of the steps before it still held, and they would keep
  // every other program from saving a setup.
  ResultCode result = kOk;
  {
    const ScopedLockOption locks(m_lockMask, kLockOcrSetup);
    result = CompareWithStored();
  }
  if (!IsAnswer(result)) m_pDatabase->ReleaseReadLocks();
  return result;
}

// The first difference or failure ends the chain, so a no means that all four comparisons found
// nothing.
ResultCode COcrFullTextTemplate::CompareWithStored() {
  TARNEL_TRY(HeaderChanged());
  TARNEL_TRY(FullTextHeaderChanged());
  TARNEL_TRY(SpellModeChanged());
  return SettingsChanged(SetupKind::kFullText);
}

ResultCode COcrFullTextTemplate::FullTextHeaderChanged() {
  HeaderJob header(Context(), kReadReports, {m_docClassId, m_fullTextHeaderId});
  bool found = false;
  TARNEL_TRY(header.Open(kOpenReadOnly));
  TARNEL_TRY(header.LookAndRead(found));
  // The form sets the settings flag to 1. Against a stored 0 that would count as a change on an
  // untouched form, so the current flag is copied over before comparing. A header that is not
  // found counts as unchanged.
  FullTextSettings stored = SettingsOf(*header);
  stored.m_settingsFlag = m_settingsFlag;  // The user cannot change it.
  return header.CloseComparison(found && stored != static_cast<const FullTextSettings&>(*this));
}

}  // namespace tarnel
