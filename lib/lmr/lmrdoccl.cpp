// LmrDocClass: document classes and their routes.
#include "lib/lmr/lmrdoccl.h"

#include <algorithm>

#include "lib/lmr/lmrdcix.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrDocClass",
    .type = kRecDocClass,
    .source = SourceLine::Here(),
    .deleteLocks = kLockDocClassIndex,
};

// The first step that holds `queue`, or null.
auto* FindStep(auto& route, int32_t queue) {
  const auto step =
      std::ranges::find_if(route, [&](const LmrRouteStep& entry) { return entry.queue == queue; });
  return step == route.end() ? nullptr : &*step;
}

}  // namespace

bool DocClassFilter::Matches(const DocClassRecord& record) const {
  return LmrAccepts(id, record.id) && LmrAccepts(name, record.name);
}

LmrDocClass::LmrDocClass() : LmrRecord(kInfo) {}

ResultCode LmrDocClass::ChooseAccess() { return AccessByAddress(filter.id); }

ResultCode LmrDocClass::Store(LmrCommit commit) {
  record.format = DocClassRecord::kFormat;
  return LmrRecord::Store(commit);
}

ResultCode LmrDocClass::CheckDelete(LmrCommit /*commit*/) {
  TARNEL_TRY(Require(record.id != 0, kErrNoClassId));
  return RequireWriteLocks(kInfo.deleteLocks);
}

ResultCode LmrDocClass::DeleteDependents() { return UpdateRelation(record.id, kKeepOpen); }

ResultCode LmrDocClass::UpdateRelation(LmrId docClassId, LmrCommit commit) {
  return Finish("UpdateRelation", DeleteAll<LmrDocClassIndex>({.docClassId = docClassId}, commit));
}

ResultCode LmrDocClass::SetDate(std::string_view text, std::string_view picture) {
  return SetDateTime("SetDate", record.date, text, picture, PictureKind::kDate);
}

ResultCode LmrDocClass::SetTime(std::string_view text, std::string_view picture) {
  return SetDateTime("SetTime", record.time, text, picture, PictureKind::kTime);
}

std::string LmrDocClass::GetDate(std::string_view picture) const {
  return LmrFormatDateTime(record.date, picture, PictureKind::kDate);
}

std::string LmrDocClass::GetTime(std::string_view picture) const {
  return LmrFormatDateTime(record.time, picture, PictureKind::kTime);
}

bool LmrDocClass::HasQueue(int32_t queue) const { return FindStep(record.route, queue) != nullptr; }

bool LmrDocClass::IsQueueEnabled(int32_t queue) const {
  const LmrRouteStep* step = FindStep(record.route, queue);
  return step == nullptr || (step->flags & kStepDisabled) == 0;
}

void LmrDocClass::DisableQueue(int32_t queue) {
  if (LmrRouteStep* step = FindStep(record.route, queue)) step->flags |= kStepDisabled;
}

void LmrDocClass::EnableQueue(int32_t queue) {
  if (LmrRouteStep* step = FindStep(record.route, queue)) step->flags &= ~kStepDisabled;
}

}  // namespace tarnel
