// LmrRelease and LmrReleaseCol: the release setup of document classes.
#include "lib/lmr/lmrrel.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kReleaseInfo = {
    .name = "LmrRelease",
    .type = kRecRel,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

constexpr LmrClassInfo kColumnInfo = {
    .name = "LmrReleaseCol",
    .type = kRecRelCol,
    .source = SourceLine::Here(),
    .strictCommit = true,
};

}  // namespace

// ---- LmrRelease

bool ReleaseFilter::Matches(const ReleaseRecord& record) const {
  // A filter class of 0 accepts every record, so an empty filter matches all releases.
  return LmrAccepts(docClassId, record.docClassId);
}

LmrRelease::LmrRelease() : LmrRecord(kReleaseInfo) {}

ResultCode LmrRelease::SetStartTime(std::string_view text, std::string_view picture) {
  return SetDateTime("SetStartTime", record.startTime, text, picture, PictureKind::kTime);
}

// The method name handed to SetDateTime is what the error log shows, as in
// "LmrRelease::SetEndTime", so it has to follow a rename. A refused text or picture leaves the
// time as it was.
ResultCode LmrRelease::SetEndTime(std::string_view text, std::string_view picture) {
  return SetDateTime("SetEndTime", record.endTime, text, picture, PictureKind::kTime);
}

std::string LmrRelease::GetStartTime(std::string_view picture) const {
  return LmrFormatDateTime(record.startTime, picture, PictureKind::kTime);
}

std::string LmrRelease::GetEndTime(std::string_view picture) const {
  return LmrFormatDateTime(record.endTime, picture, PictureKind::kTime);
}

ResultCode LmrRelease::ChooseAccess() { return AccessByKey(kKeyRelClass, filter.docClassId); }

// The commit mode is not looked at: without a class the add is refused in either mode.
ResultCode LmrRelease::CheckAdd(LmrCommit /*commit*/) {
  return Require(record.docClassId != 0, kErrNoClassId);
}

// ---- LmrReleaseCol

bool ReleaseColFilter::Matches(const ReleaseColRecord& record) const {
  // Both fields must accept the record, and a field left at 0 accepts any value: {.columnId = 2}
  // alone matches column 2 of class 7 and of class 8.
  return LmrAccepts(docClassId, record.docClassId) && LmrAccepts(columnId, record.columnId);
}

LmrReleaseCol::LmrReleaseCol() : LmrRecord(kColumnInfo) {}

// The key holds the class alone, so a columnId in the filter narrows the result only through
// Matches.
ResultCode LmrReleaseCol::ChooseAccess() { return AccessByKey(kKeyRelColClass, filter.docClassId); }

ResultCode LmrReleaseCol::CheckAdd(LmrCommit /*commit*/) {
  // The class is checked first: a record with neither id is answered with kErrNoClassId.
  TARNEL_TRY(Require(record.docClassId != 0, kErrNoClassId));
  return Require(record.columnId != 0, kErrNoFieldId);
}

}  // namespace tarnel
