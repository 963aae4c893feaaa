// What the tests of the model and of the full-text setup share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/ocritpl.h"
#include "lib/vlx/report.h"
#include "tests/support/records.h"
#include "tests/support/tree.h"

namespace tarnel::test {

// Makes one call of the engine fail, whatever its kind, but never the abort that follows it.
class FailingCall : public RdmInterceptor {
 public:
  explicit FailingCall(int callsBefore) : remaining_(callsBefore) {}

  bool struck() const { return remaining_ < 0; }

  RdmStatus Intercept(RdmCall call, const std::function<RdmStatus()>& engine) override {
    const bool spared = call == RdmCall::kAbortTransaction || call == RdmCall::kFreeAllLocks;
    return !spared && remaining_-- == 0 ? kRdmIoError : engine();
  }

 private:
  int remaining_;
};

// A class in the real database, and the real message file. No test may leave locks behind.
class ModelTest : public DocClassTest {
 protected:
  using Texts = std::vector<std::string>;

  ModelTest() { PutFile("C:\\TARNEL\\vlxmsg.txt", GetFile(SourcePath("sample/data/vlxmsg.txt"))); }

  void TearDown() override {
    EXPECT_FALSE(database.IsTransactionOpen());
    EXPECT_TRUE(database.heldLocks().empty());
    EXPECT_EQ(boxes.TakeTexts(), Texts{});
  }

  std::string Text(ResultCode code, std::string_view insert = {}) {
    VlxError error(&environment);
    return VlxFormatMessage(error, code, insert);
  }

  // The result is `code`, and its text was the one box.
  void ExpectReported(ResultCode result, ResultCode code) {
    EXPECT_EQ(result, code);
    EXPECT_EQ(boxes.TakeTexts(), Texts{Text(code)});
  }

  template <typename Class>
  std::vector<typename Class::Record> Stored(const typename Class::Filter& filter = {}) {
    return ReadAll<Class>(database, filter);
  }

  // OCR headers, indexing headers, full-text headers, template selections, and zones with the
  // settings records.
  std::vector<size_t> OcrRecordCounts() {
    return {Stored<LmrOcrHeader>().size(), Stored<LmrOcrIndexingHeader>().size(),
            Stored<LmrOcrFullTextHeader>().size(), Stored<LmrOcrTemplateSelection>().size(),
            Stored<LmrOcrZone>().size()};
  }

  static ResultCode SaveIndexZone(COcrIndexTemplate& setup, int16_t page, int16_t zone,
                                  int32_t fieldId = 0) {
    setup.m_page = page;
    setup.m_zone = zone;
    setup.m_indexFieldId = fieldId;
    return setup.SaveAll();
  }

  void AddBatch(LmrId classId) { test::AddBatch(database, classId, ++lastBatchId_); }

  // Runs `operation` with its first engine call failing, then its second, and so on, until it
  // succeeds. `checkFailure` follows each failure.
  void FailEachEngineCall(const std::function<ResultCode()>& operation,
                          const std::function<void()>& checkFailure) {
    for (int calls = 0; !HasFailure(); ++calls) {
      SCOPED_TRACE("failing engine call " + std::to_string(calls));
      std::optional<FailingCall> fault(calls);
      const ResultCode result = operation();
      const bool struck = fault->struck();
      fault.reset();
      EXPECT_EQ(result != kOk, struck);
      if (result == kOk) return;
      boxes.shown.clear();
      EXPECT_FALSE(database.IsTransactionOpen());
      EXPECT_TRUE(database.heldLocks().empty());
      checkFailure();
    }
  }

 private:
  int32_t lastBatchId_ = 0;
};

}  // namespace tarnel::test
