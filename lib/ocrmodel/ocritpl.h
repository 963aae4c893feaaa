// The setup of a document class's "OCR Index" queue.
#pragma once

#include <cstdint>

#include "lib/lmr/lmrobj.h"
#include "lib/ocrmodel/ocrgtpl.h"

namespace tarnel {

// Adds the class's indexing header, which owns its OCR zones, and the template selection that ties
// the class to it.
class COcrIndexTemplate : public COcrTemplate {
 public:
  COcrIndexTemplate(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment)
      : COcrTemplate(database, SetupKind::kIndexing, docClassId, environment) {}

  // Loads the headers and the settings. kNoSuchEntry, unreported, when the class has no such setup;
  // the defaults are then in place.
  ResultCode LoadAll();

  // SaveHeaders, then the current zone in a second transaction.
  ResultCode SaveAll();

  // The records of SaveAll and of SaveHeaders, in the transaction of the lock option, which the
  // caller ends. When that does not commit, the caller puts m_indexingHeaderId back and does not
  // call SaveCommitted.
  ResultCode SaveAllInTransaction();
  ResultCode SaveHeadersInTransaction() { return SaveHeaderRecords(/*commit=*/false); }

  // Saves the indexing header, the template selection, the OCR header and the settings in one
  // transaction, under kOcrSaveLocks unless a lock option is set. A failure stores nothing.
  ResultCode SaveHeaders();

  // Deletes the class's OCR zones, its indexing header and its template selection, and of the OCR
  // header and the settings record what no full-text setup needs. Of the members, only the two
  // header ids change, to those that were stored.
  ResultCode DeleteIndexingData(int32_t docClassId);

  // Writes the count into the indexing header; 0 removes the header, but not its zones.
  ResultCode UpdateOcrPageCount(int16_t pageCount);

  // kOk with the id of the class's indexing header in `headerId` and m_indexingHeaderId; otherwise
  // `headerId` is 0 and the result is kNoIndexingHeader or a failure. Inside a save's transaction
  // the header is looked up in kOpenUpdate.
  static constexpr ResultCode kNoIndexingHeader = 1;
  ResultCode LocateIndexingHeader(int32_t docClassId, int32_t& headerId,
                                  LmrOpenMode mode = kOpenReadOnly);

  int16_t m_ocrPageCount = 0;  // The number of pages that carry OCR zones.

 private:
  ResultCode LoadIndexingHeader();
  ResultCode SaveHeaderRecords(bool commit);
  ResultCode SaveIndexingHeader();
  // Takes the id of the class's stored header, and answers whether there is one. The header that
  // this template knew may have been deleted and replaced by another workstation meanwhile.
  ResultCode JoinStoredIndexingHeader();
  ResultCode IndexingHeaderExists(int32_t headerId);
  ResultCode AddIndexingHeader();
  ResultCode DeleteIndexingHeader(int32_t docClassId);
};

}  // namespace tarnel
