// The documents of a batch, in its private database.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// BDOC: a member of the batch header's set. Other programs of the product give the values, flags
// and texts their meaning.
struct [[gnu::packed]] DocumentRecord {
  static constexpr int32_t kStamp = 0x02035B82;

  LmrId id = 0;
  int32_t stamp = 0;
  int32_t batchId = 0;
  int32_t number = 0;  // Within the batch, from 1.
  int32_t value1 = 0;
  uint32_t flags = 0;
  int16_t value2 = 0;
  uint16_t moreFlags = 0;
  os::FixedText<250> longText;
  os::FixedText<80> shortText;
};
static_assert(sizeof(DocumentRecord) == 360);
static_assert(offsetof(DocumentRecord, id) == 0);
static_assert(offsetof(DocumentRecord, stamp) == 4);
static_assert(offsetof(DocumentRecord, batchId) == 8);
static_assert(offsetof(DocumentRecord, number) == 12);
static_assert(offsetof(DocumentRecord, value1) == 16);
static_assert(offsetof(DocumentRecord, flags) == 20);
static_assert(offsetof(DocumentRecord, value2) == 24);
static_assert(offsetof(DocumentRecord, moreFlags) == 26);
static_assert(offsetof(DocumentRecord, longText) == 28);
static_assert(offsetof(DocumentRecord, shortText) == 279);

struct DocumentFilter {
  int32_t batchId = 0;  // Needs kLockBatch in the mask of an object that holds its locks.
  LmrId id = 0;         // The address.
  uint32_t flags = 0;   // Any of them.

  bool operator==(const DocumentFilter&) const = default;
  bool Matches(const DocumentRecord& record) const;
};

// Add needs the batch id, and leaves the new document's id in the record; opened for update, the
// object needs kLockBatch in its write mask for that.
class LmrDocument : public LmrRecord<DocumentRecord, DocumentFilter> {
 public:
  LmrDocument();

  // Goes to the filter's address, or else to the document `currentNumber`. With neither it answers
  // kOk and stays where it is.
  ResultCode Find() override;

  // These set `currentNumber` and Find, so a walk ends at a gap in the numbers. Last keeps the
  // number. With an address or flags in the filter, Next steps through the records instead.
  ResultCode First() override;
  ResultCode Last() override;
  ResultCode Next() override;
  ResultCode Prev() override;

  // Counts the document's pages too.
  ResultCode Read() override;
  int32_t pageCount() const { return pageCount_; }

  bool HasFilter() const override { return filter.id != 0 || filter.flags != 0; }
  void CopyRecord(const LmrDocument& other);

  int32_t currentNumber = 0;

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  LmrSets Owners() const override;

  ResultCode FindNumber();

  int32_t pageCount_ = 0;
};

}  // namespace tarnel
