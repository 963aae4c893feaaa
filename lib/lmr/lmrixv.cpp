// LmrClassValidate: the validation records of document classes.
#include "lib/lmr/lmrixv.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrClassValidate",
    .type = kRecClassVal,
    .source = SourceLine::Here(),
};

}  // namespace

bool ClassValidateFilter::Matches(const ClassValidateRecord& record) const {
  return LmrAccepts(docClassId, record.docClassId);
}

LmrClassValidate::LmrClassValidate() : LmrRecord(kInfo) {}

ResultCode LmrClassValidate::ChooseAccess() {
  return AccessByKey(kKeyClassValClass, filter.docClassId);
}

ResultCode LmrClassValidate::CheckAdd(LmrCommit /*commit*/) {
  return Require(record.docClassId != 0, kErrNoDocClass);
}

ResultCode LmrClassValidate::CheckDelete(LmrCommit commit) { return CheckAdd(commit); }

}  // namespace tarnel
