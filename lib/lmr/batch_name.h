// The names of batch files. 00001A2B.IRN is batch 0x1A2B, in the Index queue, ready, and of normal
// priority, so that a program finds the batches of a queue by listing names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/lmr/batch_record.h"

namespace tarnel {

struct BatchName {
  int32_t batchId = 0;
  int32_t queue = 0;
  bool inError = false;  // In its queue. Only the Scan queue has a letter for that.
  BatchState state{};
  BatchPriority priority{};
};

// What the name of the batch's file says of it.
BatchName NameOf(const BatchRecord& record, const BatchStateBlock& block);

// The eight hex digits that name a batch's file and its directories.
std::string BatchIdText(int32_t batchId);

// kErrUnknownQueue for a queue or state without a letter, kErrNotAllowed for such a priority.
// Nothing is recorded.
ResultCode FormatBatchName(const BatchName& name, std::string& text);

// The same for a wildcard pattern, in which each field that is 0 matches anything.
ResultCode FormatBatchPattern(const BatchName& name, std::string& pattern);

// Nothing when `text`, in either case, is not the name of a batch file.
std::optional<BatchName> ParseBatchName(std::string_view text);

}  // namespace tarnel
