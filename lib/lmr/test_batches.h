// Fixtures for the tests of batches and of what a batch holds.
#pragma once

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdocs.h"
#include "lib/lmr/lmrpage.h"
#include "tests/support/records.h"

namespace tarnel::test {

inline constexpr int32_t kBatchId = 0x1A2B;

// `batch` has an id, a name and the default class, and is stored nowhere yet.
class NewBatchTest : public DocClassTest {
 protected:
  NewBatchTest() {
    batch.record.batchId = kBatchId;
    batch.record.name = "Monday";
    batch.record.docClassId = docClass.id;
    batch.block.priority = kPriorityNormal;
  }

  // Adds a document with pages 1 to `pages` to the private database.
  LmrId AddDocument(int32_t number, int pages = 0, uint32_t flags = 0) {
    const LmrId id =
        AddRecord<LmrDocument>(database, {.batchId = kBatchId, .number = number, .flags = flags})
            .id;
    for (int page = 1; page <= pages; ++page) {
      AddRecord<LmrPage>(database, {.pageId = page, .documentId = id});
    }
    return id;
  }

  LmrBatch batch;
};

// The same, with the batch's private database made and logged in.
class PrivateDatabaseTest : public NewBatchTest {
 protected:
  PrivateDatabaseTest() { EXPECT_EQ(database.BatchDatabaseLogin(batch, kBatchLoginCreate), kOk); }
};

}  // namespace tarnel::test
