// The setup of a document class's "OCR Index" queue.
#include "lib/ocrmodel/ocritpl.h"

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/record_job.h"
#include "lib/ocrmodel/sub_header.h"

namespace tarnel {
namespace {

using HeaderJob = RecordJob<LmrOcrIndexingHeader>;

// The common codes of the jobs on the indexing header. Methods that need another outcome for a
// step replace that entry through With.
constexpr StepReports kHeaderReports{.open = kErrIndexingHeaderOpen,
                                     .missing = kErrIndexingHeaderMissing,
                                     .find = kErrDatabaseStep,
                                     .read = kErrIndexingHeaderRead};

}  // namespace

// LoadHeader comes first because it supplies m_indexingHeaderId, the key of the next step. When it
// finds no setup it has already loaded the defaults and the settings half, so the early return
// skips nothing.
ResultCode COcrIndexTemplate::LoadAll() {
  const ResultCode result = LoadHeader(SetupKind::kIndexing);
  if (result != kOk) return result == LMR_NOT_FOUND ? kNoSuchEntry : result;
  TARNEL_TRY(LoadIndexingHeader());
  return LoadSettings(SetupKind::kIndexing);
}

ResultCode COcrIndexTemplate::LoadIndexingHeader() {
  HeaderJob header(Context(), kHeaderReports, {m_docClassId, m_indexingHeaderId});
  TARNEL_TRY(header.Fetch());
  m_ocrPageCount = header->pageCount;
  return header.Close();
}

// The zone's owner id is read after SaveHeaders, which may have added a header or joined a stored
// one. A failure of the zone leaves the headers committed.
ResultCode COcrIndexTemplate::SaveAll() {
  TARNEL_TRY(SaveHeaders());
  return SaveZone(m_indexingHeaderId, /*commit=*/true);
}

ResultCode COcrIndexTemplate::SaveAllInTransaction() {
  TARNEL_TRY(SaveHeadersInTransaction());
  return SaveZone(m_indexingHeaderId, /*commit=*/false);
}

ResultCode COcrIndexTemplate::SaveHeaders() {
  // A lock option of the caller is kept; only a mask of 0 is replaced, for the duration of this
  // call.
  const ScopedLockOption locks(m_lockMask, m_lockMask != 0 ? m_lockMask : kOcrSaveLocks);
  const int32_t storedId = m_indexingHeaderId;
  const ResultCode result = SaveHeaderRecords(/*commit=*/true);
  if (result != kOk) {
    m_indexingHeaderId = storedId;  // A new header was rolled back.
    return result;
  }
  // Only after the commit: values noted as stored but then rolled back would be left out of the
  // next save as unchanged.
  SaveCommitted();
  return kOk;
}

// The indexing header goes first, since it settles the id that the selection and the OCR header
// refer to. The settings go last, since with `commit` they end the transaction for all four.
ResultCode COcrIndexTemplate::SaveHeaderRecords(bool commit) {
  TARNEL_TRY(SaveIndexingHeader());
  TARNEL_TRY(SaveTemplateSelection(Context(),
                                   kSelectionReports.With(&StepReports::close, kErrDatabaseStep),
                                   m_docClassId, m_indexingHeaderId));
  TARNEL_TRY(SaveHeader());
  return SaveSettings(SetupKind::kIndexing, commit);
}

// Each lookup runs only while the one before has answered kAnswerNo. A failure drops through to
// FailureOf and is returned, so a database that cannot be read does not lead to a second header.
ResultCode COcrIndexTemplate::SaveIndexingHeader() {
  ResultCode exists = ZoneExists(m_indexingHeaderId, /*settings=*/false);
  if (exists == kAnswerNo) exists = IndexingHeaderExists(m_indexingHeaderId);
  // Another workstation may have stored the class's header since this one looked; a class has one.
  if (exists == kAnswerNo) exists = JoinStoredIndexingHeader();
  return exists == kAnswerNo ? AddIndexingHeader() : FailureOf(exists);
}

// The local id is not used further, because LocateIndexingHeader also sets m_indexingHeaderId, and
// that is what joins this template to the stored header.
ResultCode COcrIndexTemplate::JoinStoredIndexingHeader() {
  int32_t headerId = 0;
  const ResultCode located = LocateIndexingHeader(m_docClassId, headerId, kOpenUpdate);
  if (located == kNoIndexingHeader) return kAnswerNo;
  return located == kOk ? kAnswerYes : located;
}

ResultCode COcrIndexTemplate::IndexingHeaderExists(int32_t headerId) {
  // An id of 0 means that this template knows no header, so nothing is opened.
  if (headerId == 0) return kAnswerNo;
  HeaderJob header(Context(), kHeaderReports, {.id = headerId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(kOpenUpdate, found));
  return header.CloseAndAnswer(found);
}

ResultCode COcrIndexTemplate::AddIndexingHeader() {
  constexpr StepReport kNotAdded{kErrIndexingHeaderAdd, StepReport::kOwnText};
  HeaderJob header(Context(), {.open = kErrIndexingHeaderOpen,
                               .add = kNotAdded,
                               .write = kNotAdded,
                               .close = kErrDatabaseStep});
  TARNEL_TRY(header.Open(kOpenUpdate, kLockOcrSetup));
  // A new header starts at one page; UpdateOcrPageCount sets later counts.
  header->pageCount = 1;
  TARNEL_TRY(AddSubHeader(header, Context(), m_docClassId));
  // Taken over only once the record is added, so a failed add leaves the former id in place.
  m_indexingHeaderId = header->id;
  return kOk;
}

ResultCode COcrIndexTemplate::DeleteIndexingData(int32_t docClassId) {
  // DeleteSetup reads the header ids from the database before it runs these steps, so
  // m_indexingHeaderId is the stored id here, even if this template held an older one.
  return DeleteSetup([&] {
    TARNEL_TRY(DeleteAllZones(m_indexingHeaderId));
    TARNEL_TRY(DeleteIndexingHeader(docClassId));
    TARNEL_TRY(DeleteTemplateSelection(Context(), docClassId, m_indexingHeaderId));
    TARNEL_TRY(DetachSubHeader(docClassId, m_indexingHeaderId));
    return DeleteSettingsUnlessShared();
  });
}

ResultCode COcrIndexTemplate::DeleteIndexingHeader(int32_t docClassId) {
  // The search is by class alone, and the caller expects a header, so finding none is reported as
  // a missing one.
  constexpr StepReports kReports =
      kHeaderReports.With(&StepReports::find, kErrIndexingHeaderMissing)
          .With(&StepReports::remove, {kErrIndexingHeaderDelete, StepReport::kOwnText});
  HeaderJob header(Context(), kReports, {.docClassId = docClassId});
  TARNEL_TRY(header.FetchForUpdate(kLockOcrSetup));
  TARNEL_TRY(header.Delete());
  return header.Close();
}

ResultCode COcrIndexTemplate::UpdateOcrPageCount(int16_t pageCount) {
  HeaderJob header(Context(), kHeaderReports, {m_docClassId, m_indexingHeaderId});
  TARNEL_TRY(header.FetchForUpdate(kLockOcrSetup));
  if (pageCount == 0) {
    TARNEL_TRY(header.Delete());
    // The job's copy of the record still holds the id after the deletion. Without this step the
    // OCR header would go on naming a header that is gone.
    TARNEL_TRY(DetachSubHeader(m_docClassId, header->id));
  } else {
    header->pageCount = pageCount;
    TARNEL_TRY(header.Write());
  }
  return header.Close();
}

ResultCode COcrIndexTemplate::LocateIndexingHeader(int32_t docClassId, int32_t& headerId,
                                                   LmrOpenMode mode) {
  // Cleared first, so that every early return leaves 0. The `find` report is emptied because a
  // class without a header is an ordinary result here.
  headerId = 0;
  HeaderJob header(Context(), kHeaderReports.With(&StepReports::find, {}),
                   {.docClassId = docClassId});
  bool found = false;
  TARNEL_TRY(header.OpenAndLook(mode, found));
  // Closed before `found` is judged, so a failed close is returned even when there was no header.
  // Without a header m_indexingHeaderId keeps its value.
  TARNEL_TRY(header.Close());
  if (!found) return kNoIndexingHeader;
  headerId = m_indexingHeaderId = header->id;
  return kOk;
}

}  // namespace tarnel
