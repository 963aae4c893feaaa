// The processing queues: their codes, the routes through them, and their descriptors.
#pragma once

#include <array>

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// The process id of the queue's descriptor.
inline constexpr int16_t kQueueScan = 3;
inline constexpr int16_t kQueueOcrIndex = 10;
inline constexpr int16_t kQueueIndex = 18;
inline constexpr int16_t kQueueIndexVerification = 19;
inline constexpr int16_t kQueueOcrFullText = 24;
inline constexpr int16_t kQueueRelease = 25;

struct LmrQueueName {
  int16_t code;
  std::string_view name;
};

// In the order in which a batch meets them.
inline constexpr auto kQueueNames = std::to_array<LmrQueueName>({
    {kQueueScan, "Scan"},
    {kQueueOcrIndex, "OCR Index"},
    {kQueueIndex, "Index"},
    {kQueueIndexVerification, "Index Verification"},
    {kQueueOcrFullText, "OCR Full Text"},
    {kQueueRelease, "Release"},
});

inline constexpr size_t kRouteSteps = 32;
inline constexpr uint16_t kStepDisabled = 0x1;  // New batches leave the step out.

struct [[gnu::packed]] LmrRouteStep {
  uint16_t queue;  // 0 ends the route.
  uint16_t flags;

  bool operator==(const LmrRouteStep&) const = default;
};
static_assert(sizeof(LmrRouteStep) == 4);
static_assert(offsetof(LmrRouteStep, queue) == 0);
static_assert(offsetof(LmrRouteStep, flags) == 2);

// Steps are numbered from 1: step k is element k - 1.
using LmrRoute = std::array<LmrRouteStep, kRouteSteps>;

// PROCDESC. Our programs interpret the id and the name only.
struct [[gnu::packed]] ProcessDescRecord {
  int32_t processId = 0;
  int32_t reserved = 0;
  os::FixedText<250> reservedText1;
  os::FixedText<128> reservedText2;
  os::FixedText<128> name;
  os::FixedText<250> reservedText3;
  os::FixedText<250> reservedText4;
  os::FixedText<250> text;
  os::FixedText<250> reservedText5;
  uint8_t padding = 0;
};
static_assert(sizeof(ProcessDescRecord) == 1522);
static_assert(offsetof(ProcessDescRecord, processId) == 0);
static_assert(offsetof(ProcessDescRecord, reserved) == 4);
static_assert(offsetof(ProcessDescRecord, reservedText1) == 8);
static_assert(offsetof(ProcessDescRecord, reservedText2) == 259);
static_assert(offsetof(ProcessDescRecord, name) == 388);
static_assert(offsetof(ProcessDescRecord, reservedText3) == 517);
static_assert(offsetof(ProcessDescRecord, reservedText4) == 768);
static_assert(offsetof(ProcessDescRecord, text) == 1019);
static_assert(offsetof(ProcessDescRecord, reservedText5) == 1270);
static_assert(offsetof(ProcessDescRecord, padding) == 1521);

struct ProcessDescFilter {
  int32_t processId = 0;  // The key.
  os::FixedText<128> name;

  bool operator==(const ProcessDescFilter&) const = default;
  bool Matches(const ProcessDescRecord& record) const;
};

// Add needs the process id.
class LmrProcessDesc : public LmrRecord<ProcessDescRecord, ProcessDescFilter> {
 public:
  LmrProcessDesc();

  // These go on in key order past the key that was found; only the filter decides.
  ResultCode Next() override;
  ResultCode Prev() override;

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
};

}  // namespace tarnel
