#include "lib/lmr/batch_name.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(BatchNameTest, EveryQueueStateAndPriorityHasItsLetter) {
  const std::pair<BatchName, std::string> cases[] = {
      {{0x1A2B, kQueueScan, false, kBatchCreated, kPriorityLow}, "00001A2B.SCL"},
      {{0x1A2B, kQueueScan, true, kBatchError, kPriorityUrgent}, "00001A2B.EEU"},
      {{1, kQueueOcrIndex, false, kBatchInProgress, kPriorityNormal}, "00000001.OIN"},
      {{1, kQueueIndex, true, kBatchReady, kPriorityNormal}, "00000001.IRN"},
      {{1, kQueueIndexVerification, false, kBatchSuspended, kPriorityLow}, "00000001.VSL"},
      {{1, kQueueOcrFullText, false, kBatchReady, kPriorityLow}, "00000001.FRL"},
      {{-1, kQueueRelease, false, kBatchDone, kPriorityLow}, "FFFFFFFF.RDL"},
  };
  for (const auto& [name, expected] : cases) {
    std::string text;
    EXPECT_EQ(FormatBatchName(name, text), kOk);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(FormatBatchName(ParseBatchName(os::ToLower(expected)).value(), text), kOk);
    EXPECT_EQ(text, expected);
  }
}

TEST(BatchNameTest, RefusesWhatHasNoLetter) {
  std::string text;
  EXPECT_EQ(FormatBatchName({1, 4, false, kBatchReady, kPriorityLow}, text), kErrUnknownQueue);
  EXPECT_EQ(FormatBatchName({1, kQueueScan, false, kBatchStateUnset, kPriorityLow}, text),
            kErrUnknownQueue);
  EXPECT_EQ(FormatBatchName({1, kQueueScan, false, kBatchReady, kPriorityUnset}, text),
            kErrNotAllowed);
  for (const char* name : {"1A2B.IRN", "00001A2G.IRN", "-0001A2B.IRN", "00001A2B.XRN",
                           "00001A2B.IXN", "00001A2B.IRX", "00001A2B.IRNN"}) {
    EXPECT_FALSE(ParseBatchName(name)) << name;
  }
}

}  // namespace
}  // namespace tarnel
