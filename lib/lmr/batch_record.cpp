#include "lib/lmr/batch_record.h"

#include <bit>

namespace tarnel {
namespace {

bool IsStep(int number) { return number >= 1 && number <= static_cast<int>(kRouteSteps); }

}  // namespace

int32_t BatchStateBlock::QueueAt(int number) const {
  return IsStep(number) ? std::bit_cast<int32_t>(route[number - 1]) : 0;
}

int16_t BatchStateBlock::SuccessorOf(int number) const {
  return static_cast<int16_t>(IsStep(number) && QueueAt(number + 1) != 0 ? number + 1 : 0);
}

int16_t BatchStateBlock::AlternateOf(int number) const {
  if (!IsStep(number)) return 0;
  const int16_t alternate = alternateSteps[number - 1];
  return QueueAt(alternate) != 0 ? alternate : int16_t{0};
}

void BatchStateBlock::EnterStep(int16_t number) {
  step = number;
  queue = QueueAt(number);
  alternateQueue = QueueAt(AlternateOf(number));
}

}  // namespace tarnel
