// LmrIndexDesc: where index fields stand on their pages.
#include "lib/lmr/lmrixd.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrIndexDesc",
    .type = kRecIxDesc,
    .source = SourceLine::Here(),
};

}  // namespace

bool IndexDescFilter::Matches(const IndexDescRecord& record) const {
  return LmrAccepts(docClassId, record.docClassId) && LmrAccepts(fieldId, record.fieldId);
}

LmrIndexDesc::LmrIndexDesc() : LmrRecord(kInfo) {}

ResultCode LmrIndexDesc::ChooseAccess() { return AccessByKey(kKeyIxDescClass, filter.docClassId); }

ResultCode LmrIndexDesc::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(Require(record.fieldId != 0, kErrDescriptorNoField));
  return Require(record.docClassId != 0, kErrDescriptorNoClass);
}

ResultCode LmrIndexDesc::CheckDelete(LmrCommit commit) {
  TARNEL_TRY(Require(record.docClassId != 0, kErrDescriptorNoClass));
  TARNEL_TRY(Require(record.fieldId != 0, kErrDescriptorNoField));
  return RequireUpdateMode(commit);
}

}  // namespace tarnel
