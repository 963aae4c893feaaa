// Index descriptors: where the index fields of a class stand on its pages.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// IXDESC. The five display values are set when a descriptor is made; our programs never read them.
struct [[gnu::packed]] IndexDescRecord {
  LmrId docClassId = 0;
  LmrId fieldId = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int16_t displayX = 0;
  int16_t displayY = 0;
  int16_t displayScale = 0;
  int16_t displayWidth = 0;
  int16_t displayOrder = 0;
  int16_t page = 0;  // With `zone`, 0 when the field has no zone.
  int16_t zone = 0;
};
static_assert(sizeof(IndexDescRecord) == 38);
static_assert(offsetof(IndexDescRecord, docClassId) == 0);
static_assert(offsetof(IndexDescRecord, fieldId) == 4);
static_assert(offsetof(IndexDescRecord, left) == 8);
static_assert(offsetof(IndexDescRecord, top) == 12);
static_assert(offsetof(IndexDescRecord, right) == 16);
static_assert(offsetof(IndexDescRecord, bottom) == 20);
static_assert(offsetof(IndexDescRecord, displayX) == 24);
static_assert(offsetof(IndexDescRecord, displayY) == 26);
static_assert(offsetof(IndexDescRecord, displayScale) == 28);
static_assert(offsetof(IndexDescRecord, displayWidth) == 30);
static_assert(offsetof(IndexDescRecord, displayOrder) == 32);
static_assert(offsetof(IndexDescRecord, page) == 34);
static_assert(offsetof(IndexDescRecord, zone) == 36);

struct IndexDescFilter {
  LmrId docClassId = 0;  // The key.
  LmrId fieldId = 0;

  bool operator==(const IndexDescFilter&) const = default;
  bool Matches(const IndexDescRecord& record) const;
};

// Add and Delete need both ids.
class LmrIndexDesc : public LmrRecord<IndexDescRecord, IndexDescFilter> {
 public:
  LmrIndexDesc();

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
};

}  // namespace tarnel
