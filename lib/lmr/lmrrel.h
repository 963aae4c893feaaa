// The release setup of a document class: how its batches are handed on after capture.
#pragma once

#include <string>

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// ---- REL: one per class

// This layer interprets the class and the two times. The rest belongs to the release programs.
struct [[gnu::packed]] ReleaseRecord {
  LmrId docClassId = 0;
  int16_t values[5] = {kLmrNotSet, kLmrNotSet, kLmrNotSet, 0, kLmrNotSet};
  uint8_t switches[2] = {};
  os::FixedText<80> shortTexts[3];
  os::FixedText<250> longTexts[4];
  LmrDateTime startTime{kInitialTime};
  LmrDateTime endTime{kInitialTime};
  os::FixedText<250> text;
};
static_assert(sizeof(ReleaseRecord) == 1556);
static_assert(offsetof(ReleaseRecord, docClassId) == 0);
static_assert(offsetof(ReleaseRecord, values[0]) == 4);
static_assert(offsetof(ReleaseRecord, values[1]) == 6);
static_assert(offsetof(ReleaseRecord, values[2]) == 8);
static_assert(offsetof(ReleaseRecord, values[3]) == 10);
static_assert(offsetof(ReleaseRecord, values[4]) == 12);
static_assert(offsetof(ReleaseRecord, switches[0]) == 14);
static_assert(offsetof(ReleaseRecord, switches[1]) == 15);
static_assert(offsetof(ReleaseRecord, shortTexts[0]) == 16);
static_assert(offsetof(ReleaseRecord, shortTexts[1]) == 97);
static_assert(offsetof(ReleaseRecord, shortTexts[2]) == 178);
static_assert(offsetof(ReleaseRecord, longTexts[0]) == 259);
static_assert(offsetof(ReleaseRecord, longTexts[1]) == 510);
static_assert(offsetof(ReleaseRecord, longTexts[2]) == 761);
static_assert(offsetof(ReleaseRecord, longTexts[3]) == 1012);
static_assert(offsetof(ReleaseRecord, startTime) == 1263);
static_assert(offsetof(ReleaseRecord, endTime) == 1284);
static_assert(offsetof(ReleaseRecord, text) == 1305);

struct ReleaseFilter {
  LmrId docClassId = 0;  // The key.

  bool operator==(const ReleaseFilter&) const = default;
  bool Matches(const ReleaseRecord& record) const;
};

// Add needs the class.
class LmrRelease : public LmrRecord<ReleaseRecord, ReleaseFilter> {
 public:
  LmrRelease();

  // These work on the record in memory, and need no Open.
  ResultCode SetStartTime(std::string_view text, std::string_view picture);
  ResultCode SetEndTime(std::string_view text, std::string_view picture);
  std::string GetStartTime(std::string_view picture = {}) const;
  std::string GetEndTime(std::string_view picture = {}) const;

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
};

// ---- RELCOL: any number per class

struct [[gnu::packed]] ReleaseColRecord {
  LmrId docClassId = 0;
  int32_t columnId = 0;
  os::FixedText<250> text;
  uint8_t padding = 0;
};
static_assert(sizeof(ReleaseColRecord) == 260);
static_assert(offsetof(ReleaseColRecord, docClassId) == 0);
static_assert(offsetof(ReleaseColRecord, columnId) == 4);
static_assert(offsetof(ReleaseColRecord, text) == 8);
static_assert(offsetof(ReleaseColRecord, padding) == 259);

struct ReleaseColFilter {
  LmrId docClassId = 0;  // The key. Without it, the column is looked for in every class.
  int32_t columnId = 0;

  bool operator==(const ReleaseColFilter&) const = default;
  bool Matches(const ReleaseColRecord& record) const;
};

// Add needs both ids.
class LmrReleaseCol : public LmrRecord<ReleaseColRecord, ReleaseColFilter> {
 public:
  LmrReleaseCol();

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
};

}  // namespace tarnel
