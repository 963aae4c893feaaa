#include "lib/lmr/batch_name.h"

#include <span>

#include "platform/os/text.h"

namespace tarnel {
namespace {

constexpr size_t kIdLength = 8;
constexpr size_t kNameLength = 12;
constexpr char kScanErrorLetter = 'E';

struct Letter {
  int32_t value;
  char letter;
};

constexpr Letter kQueueLetters[] = {
    {kQueueScan, 'S'},   {kQueueScan, kScanErrorLetter}, {kQueueOcrIndex, 'O'},
    {kQueueIndex, 'I'},  {kQueueIndexVerification, 'V'}, {kQueueOcrFullText, 'F'},
    {kQueueRelease, 'R'}};
constexpr Letter kStateLetters[] = {{kBatchCreated, 'C'},    {kBatchReady, 'R'},
                                    {kBatchInProgress, 'I'}, {kBatchSuspended, 'S'},
                                    {kBatchError, 'E'},      {kBatchDone, 'D'}};
constexpr Letter kPriorityLetters[] = {
    {kPriorityLow, 'L'}, {kPriorityNormal, 'N'}, {kPriorityUrgent, 'U'}};

// 0 stands for "none" in both directions.
char LetterOf(std::span<const Letter> letters, int32_t value) {
  for (const Letter& entry : letters) {
    if (entry.value == value) return entry.letter;
  }
  return 0;
}

int32_t ValueOf(std::span<const Letter> letters, char letter) {
  for (const Letter& entry : letters) {
    if (entry.letter == os::ToUpper(letter)) return entry.value;
  }
  return 0;
}

ResultCode Spell(const BatchName& name, bool wildcards, std::string& text) {
  const auto letter = [wildcards](std::span<const Letter> letters, int32_t value) {
    return wildcards && value == 0 ? '?' : LetterOf(letters, value);
  };
  const bool scanError = name.queue == kQueueScan && name.inError;
  const char queue = scanError ? kScanErrorLetter : letter(kQueueLetters, name.queue);
  const char state = letter(kStateLetters, name.state);
  const char priority = letter(kPriorityLetters, name.priority);
  if (queue == 0 || state == 0) return kErrUnknownQueue;
  if (priority == 0) return kErrNotAllowed;

  text = wildcards && name.batchId == 0 ? "*" : BatchIdText(name.batchId);
  text += {'.', queue, state, priority};
  return kOk;
}

}  // namespace

std::string BatchIdText(int32_t batchId) {
  return os::Format("%08X", static_cast<uint32_t>(batchId));
}

BatchName NameOf(const BatchRecord& record, const BatchStateBlock& block) {
  return {.batchId = record.batchId,
          .queue = block.queue,
          .inError = record.IsInError(block.queue),
          .state = block.state,
          .priority = block.priority};
}

ResultCode FormatBatchName(const BatchName& name, std::string& text) {
  return Spell(name, /*wildcards=*/false, text);
}

ResultCode FormatBatchPattern(const BatchName& name, std::string& pattern) {
  return Spell(name, /*wildcards=*/true, pattern);
}

std::optional<BatchName> ParseBatchName(std::string_view text) {
  if (text.size() != kNameLength) return std::nullopt;
  const std::optional<uint32_t> id = os::ParseNumber<uint32_t>(text.substr(0, kIdLength), 16);
  if (!id) return std::nullopt;

  const std::string_view letters = text.substr(kIdLength + 1);
  const BatchName name{
      .batchId = static_cast<int32_t>(*id),
      .queue = ValueOf(kQueueLetters, letters[0]),
      .inError = os::ToUpper(letters[0]) == kScanErrorLetter,
      .state = static_cast<BatchState>(ValueOf(kStateLetters, letters[1])),
      .priority = static_cast<BatchPriority>(ValueOf(kPriorityLetters, letters[2]))};
  if (name.queue == 0 || name.state == 0 || name.priority == 0) return std::nullopt;
  return name;
}

}  // namespace tarnel
