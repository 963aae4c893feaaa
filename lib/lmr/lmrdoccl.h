// Document classes.
#pragma once

#include <string>

#include "lib/lmr/lmrqueue.h"
#include "lib/lmr/lmrrec.h"

namespace tarnel {

// DOCCLASS. The reserved fields belong to other programs of the product.
struct [[gnu::packed]] DocClassRecord {
  static constexpr int32_t kStamp = 0x04CF7A02;
  static constexpr int16_t kFormat = 20;

  LmrId id = 0;
  int32_t stamp = 0;
  int32_t reserved1 = 0;
  LmrRoute route{};
  int16_t reserved2 = kLmrNotSet;
  int16_t format = kFormat;
  int16_t alternateSteps[kRouteSteps] = {};  // For each step the number of another, or 0.
  os::FixedText<32> name;
  os::FixedText<80> description;
  os::FixedText<250> batchDirectory;  // The page images of the class's batches lie below it.
  os::FixedText<49> reservedText;
  LmrDateTime date{kInitialDate};
  LmrDateTime time{kInitialTime};
  uint8_t padding = 0;
};
static_assert(sizeof(DocClassRecord) == 666);
static_assert(offsetof(DocClassRecord, id) == 0);
static_assert(offsetof(DocClassRecord, stamp) == 4);
static_assert(offsetof(DocClassRecord, reserved1) == 8);
static_assert(offsetof(DocClassRecord, route) == 12);
static_assert(offsetof(DocClassRecord, reserved2) == 140);
static_assert(offsetof(DocClassRecord, format) == 142);
static_assert(offsetof(DocClassRecord, alternateSteps) == 144);
static_assert(offsetof(DocClassRecord, name) == 208);
static_assert(offsetof(DocClassRecord, description) == 241);
static_assert(offsetof(DocClassRecord, batchDirectory) == 322);
static_assert(offsetof(DocClassRecord, reservedText) == 573);
static_assert(offsetof(DocClassRecord, date) == 623);
static_assert(offsetof(DocClassRecord, time) == 644);
static_assert(offsetof(DocClassRecord, padding) == 665);

struct DocClassFilter {
  LmrId id = 0;  // The address.
  os::FixedText<32> name;

  bool operator==(const DocClassFilter&) const = default;
  bool Matches(const DocClassRecord& record) const;
};

// Add leaves the new class's id in the record. Delete also removes the class's index fields; opened
// for update, the object needs kLockDocClassIndex in its write mask for that.
class LmrDocClass : public LmrRecord<DocClassRecord, DocClassFilter> {
 public:
  LmrDocClass();

  // Deletes every index field of a class.
  ResultCode UpdateRelation(LmrId docClassId, LmrCommit commit);

  // The rest works on the record in memory, and needs no Open.

  ResultCode SetDate(std::string_view text, std::string_view picture);
  ResultCode SetTime(std::string_view text, std::string_view picture);
  std::string GetDate(std::string_view picture = {}) const;
  std::string GetTime(std::string_view picture = {}) const;

  // These look at the first of all 32 steps that holds the queue. One that no step holds counts as
  // enabled.
  bool HasQueue(int32_t queue) const;
  bool IsQueueEnabled(int32_t queue) const;
  void DisableQueue(int32_t queue);
  void EnableQueue(int32_t queue);

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckDelete(LmrCommit commit) override;
  ResultCode DeleteDependents() override;
  ResultCode Store(LmrCommit commit) override;
};

}  // namespace tarnel
