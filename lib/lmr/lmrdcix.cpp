// LmrDocClassIndex: the index fields of document classes.
#include "lib/lmr/lmrdcix.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrDocClassIndex",
    .type = kRecDcIx,
    .source = SourceLine::Here(),
    .addLocks = kLockClassFields,
    .deleteLocks = kLockClassFields,
    .inherited = LmrClassInfo::kSteps,
};

}  // namespace

bool DocClassIndexFilter::Matches(const DocClassIndexRecord& record) const {
  return LmrAccepts(docClassId, record.docClassId) && LmrAccepts(fieldId, record.fieldId);
}

LmrDocClassIndex::LmrDocClassIndex() : LmrRecord(kInfo) {}

ResultCode LmrDocClassIndex::ChooseAccess() {
  if (filter.docClassId != 0) readMask |= kLockFieldTemplate;
  if (filter.fieldId != 0) readMask |= kLockDocClass;
  return filter.docClassId != 0 ? AccessBySet(kSetClassFields, filter.docClassId)
                                : AccessBySet(kSetTemplateUses, filter.fieldId);
}

ResultCode LmrDocClassIndex::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(Require(record.fieldId != 0, kErrNoFieldId));
  return Require(record.docClassId != 0, kErrNoClassId);
}

ResultCode LmrDocClassIndex::CheckDelete(LmrCommit /*commit*/) {
  return Require(record.docClassId != 0 || record.fieldId != 0, kErrNoId);
}

LmrSets LmrDocClassIndex::Owners() const {
  return {{{kSetClassFields, record.docClassId}, {kSetTemplateUses, record.fieldId}}};
}

}  // namespace tarnel
