// What is stored of a batch: its header, and the state of its travel through the queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "lib/lmr/lmrqueue.h"

namespace tarnel {

// The queue's bit in BatchRecord::queueErrors; 0 for a code outside 1 to 32.
constexpr uint32_t QueueBit(int32_t queue) {
  return queue >= 1 && queue <= std::numeric_limits<uint32_t>::digits ? uint32_t{1} << (queue - 1)
                                                                      : 0;
}

// BHEADER. The reserved fields belong to other programs of the product.
struct [[gnu::packed]] BatchRecord {
  static constexpr int32_t kStamp = 0x00B6FCE0;

  bool IsInError(int32_t queue) const { return (queueErrors & QueueBit(queue)) != 0; }

  int32_t batchId = 0;  // Chosen by the batch's creator; not an address.
  int32_t stamp = kStamp;
  LmrId docClassId = 0;
  uint32_t queueErrors = 0;
  int32_t reserved1 = 0;
  int32_t actualPages = 0;
  int32_t actualDocuments = 0;
  int16_t reserved2[9] = {};
  os::FixedText<30> name;
  std::byte reserved3[131] = {};
  LmrDateTime createDate{kInitialDate};
  LmrDateTime createTime{kInitialTime};
  os::FixedText<250> batchDirectory;  // The class's.
  os::FixedText<250> imageDirectory;  // This batch's own, below it.
  os::FixedText<80> processingUser;
  uint8_t padding = 0;
};
static_assert(sizeof(BatchRecord) == 834);
static_assert(offsetof(BatchRecord, batchId) == 0);
static_assert(offsetof(BatchRecord, stamp) == 4);
static_assert(offsetof(BatchRecord, docClassId) == 8);
static_assert(offsetof(BatchRecord, queueErrors) == 12);
static_assert(offsetof(BatchRecord, reserved1) == 16);
static_assert(offsetof(BatchRecord, actualPages) == 20);
static_assert(offsetof(BatchRecord, actualDocuments) == 24);
static_assert(offsetof(BatchRecord, reserved2) == 28);
static_assert(offsetof(BatchRecord, name) == 46);
static_assert(offsetof(BatchRecord, reserved3) == 77);
static_assert(offsetof(BatchRecord, createDate) == 208);
static_assert(offsetof(BatchRecord, createTime) == 229);
static_assert(offsetof(BatchRecord, batchDirectory) == 250);
static_assert(offsetof(BatchRecord, imageDirectory) == 501);
static_assert(offsetof(BatchRecord, processingUser) == 752);
static_assert(offsetof(BatchRecord, padding) == 833);

// One bit each, so that a filter can name several.
enum BatchState : uint16_t {
  kBatchCreated = 0x01,
  kBatchReady = 0x02,
  kBatchInProgress = 0x04,
  kBatchSuspended = 0x08,
  kBatchError = 0x20,
  kBatchDone = 0x40,
  kBatchStateUnset = 0x80,  // Leaves the choice to Add or Write.
};

enum BatchPriority : int16_t {
  kPriorityUnset = 0,
  kPriorityLow = 1,
  kPriorityNormal = 2,
  kPriorityUrgent = 3,
};

// Steps are numbered from 1. The numbers come from files, so the functions take any.
struct [[gnu::packed]] BatchStateBlock {
  // The step's whole route entry, flags in the high word; 0 when there is no such step.
  int32_t QueueAt(int number) const;

  // The number of the step that follows, and of the alternate step; 0 when that holds no queue.
  int16_t SuccessorOf(int number) const;
  int16_t AlternateOf(int number) const;

  // Makes the step the current one and sets both queues from it.
  void EnterStep(int16_t number);

  int32_t queue = 0;
  int32_t alternateQueue = 0;
  BatchState state = kBatchStateUnset;
  int16_t taken = 0;  // 1 while a program has taken the batch out of its queue.
  BatchPriority priority = kPriorityUnset;
  int16_t step = 1;
  int16_t language = 0;
  int16_t country = 0;
  LmrRoute route{};
  int16_t alternateSteps[kRouteSteps] = {};
  os::FixedText<32> className;
  uint8_t padding = 0;
};
static_assert(sizeof(BatchStateBlock) == 246);
static_assert(offsetof(BatchStateBlock, queue) == 0);
static_assert(offsetof(BatchStateBlock, alternateQueue) == 4);
static_assert(offsetof(BatchStateBlock, state) == 8);
static_assert(offsetof(BatchStateBlock, taken) == 10);
static_assert(offsetof(BatchStateBlock, priority) == 12);
static_assert(offsetof(BatchStateBlock, step) == 14);
static_assert(offsetof(BatchStateBlock, language) == 16);
static_assert(offsetof(BatchStateBlock, country) == 18);
static_assert(offsetof(BatchStateBlock, route) == 20);
static_assert(offsetof(BatchStateBlock, alternateSteps) == 148);
static_assert(offsetof(BatchStateBlock, className) == 212);
static_assert(offsetof(BatchStateBlock, padding) == 245);

}  // namespace tarnel
