// LmrProcessDesc: the descriptors of the processing queues.
#include "lib/lmr/lmrqueue.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrProcessDec",
    .logName = "LmrProcessDesc",
    .type = kRecProcDesc,
    .source = SourceLine::Here(),
    .strictCommit = true,
    .inherited = LmrClassInfo::kDelete,
};

}  // namespace

bool ProcessDescFilter::Matches(const ProcessDescRecord& record) const {
  return LmrAccepts(processId, record.processId) && LmrAccepts(name, record.name);
}

LmrProcessDesc::LmrProcessDesc() : LmrRecord(kInfo) {}

ResultCode LmrProcessDesc::Next() {
  access_.keyValue.clear();
  return LmrRecord::Next();
}

ResultCode LmrProcessDesc::Prev() {
  access_.keyValue.clear();
  return LmrRecord::Prev();
}

ResultCode LmrProcessDesc::ChooseAccess() { return AccessByKey(kKeyProcDescId, filter.processId); }

ResultCode LmrProcessDesc::CheckAdd(LmrCommit /*commit*/) {
  return Require(record.processId != 0, kErrNoId);
}

}  // namespace tarnel
