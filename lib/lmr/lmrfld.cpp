// LmrFieldTemplate: the names and types of index fields.
#include "lib/lmr/lmrfld.h"

#include "lib/lmr/lmrdcix.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrFieldTemplate",
    .logName = "LmrFieldTpl",
    .type = kRecFieldTpl,
    .source = SourceLine::Here(),
    .deleteLocks = kLockFieldTemplate | kLockDocClassIndex,
};

}  // namespace

bool FieldTemplateFilter::Matches(const FieldTemplateRecord& record) const {
  return LmrAccepts(id, record.id) && LmrAccepts(name, record.name);
}

LmrFieldTemplate::LmrFieldTemplate() : LmrRecord(kInfo) {}

ResultCode LmrFieldTemplate::ChooseAccess() { return AccessByAddress(filter.id); }

ResultCode LmrFieldTemplate::CheckAdd(LmrCommit /*commit*/) {
  return Require(record.dataType != kSqlNotSet, kErrBadDataType);
}

ResultCode LmrFieldTemplate::CheckDelete(LmrCommit /*commit*/) {
  return Require(record.id != 0, kErrNoFieldId);
}

ResultCode LmrFieldTemplate::DeleteDependents() { return UpdateRelation(record.id, kKeepOpen); }

ResultCode LmrFieldTemplate::UpdateRelation(LmrId fieldId, LmrCommit commit) {
  return Finish("UpdateRelation", DeleteAll<LmrDocClassIndex>({.fieldId = fieldId}, commit));
}

}  // namespace tarnel
