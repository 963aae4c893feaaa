// The pages of a batch's documents, in its private database.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// BPAGE: a member of its document's set. Other programs of the product give the values, flags and
// text their meaning.
struct [[gnu::packed]] PageRecord {
  int32_t pageId = 0;
  int32_t value1 = 0;
  LmrId documentId = 0;
  int32_t value2 = 0;
  uint32_t flags = 0;
  int16_t value3 = kLmrNotSet;
  int16_t category = 0;
  int16_t value4 = 0;
  int16_t value5 = 0;
  os::FixedText<80> text;
  uint8_t padding = 0;
};
static_assert(sizeof(PageRecord) == 110);
static_assert(offsetof(PageRecord, pageId) == 0);
static_assert(offsetof(PageRecord, value1) == 4);
static_assert(offsetof(PageRecord, documentId) == 8);
static_assert(offsetof(PageRecord, value2) == 12);
static_assert(offsetof(PageRecord, flags) == 16);
static_assert(offsetof(PageRecord, value3) == 20);
static_assert(offsetof(PageRecord, category) == 22);
static_assert(offsetof(PageRecord, value4) == 24);
static_assert(offsetof(PageRecord, value5) == 26);
static_assert(offsetof(PageRecord, text) == 28);
static_assert(offsetof(PageRecord, padding) == 109);

struct PageFilter {
  int16_t category = 0;
  uint32_t flags = 0;  // Any of them.
  int32_t pageId = 0;
  LmrId documentId = 0;  // Needs kLockDocument in the mask of an object that holds its locks.

  bool operator==(const PageFilter&) const = default;
  bool Matches(const PageRecord& record) const;
};

// Add needs the page id and the document. Opened for update, the object needs kLockDocument in its
// write mask for Add and Delete.
class LmrPage : public LmrRecord<PageRecord, PageFilter> {
 public:
  LmrPage();

  void CopyRecord(const LmrPage& other) { record = other.record; }

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
  LmrSets Owners() const override;
};

}  // namespace tarnel
