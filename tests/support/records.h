// Records for tests of the database layer and of what stands on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrfld.h"
#include "tests/support/database.h"

namespace tarnel::test {

// Logs to kProductDirectory.
VlxEnvironment TestEnvironment(std::string_view user = "TESTER1");

// Another connection to the database in kDatabaseDirectory; `user` must not be logged in already.
std::unique_ptr<LmrDatabase> LoginAs(std::string_view user);

// The text of each line of the error log, or its code ("0x00021015") where it has none. The log is
// empty afterwards.
std::vector<std::string> TakeErrorLog();

// The helpers below expect a connection that holds no locks, and fail the test when a step fails.

// Adds and commits a record. It comes back as stored, with its id if it has one.
template <typename Class>
typename Class::Record AddRecord(LmrDatabase& database, const typename Class::Record& record) {
  Class object;
  object.record = record;
  EXPECT_EQ(object.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(object.Add(kCommit), kOk);
  EXPECT_EQ(object.Close(kCloseEnd), kOk);
  return object.record;
}

// The stored records that pass `filter`.
template <typename Class>
std::vector<typename Class::Record> ReadAll(LmrDatabase& database,
                                            const typename Class::Filter& filter = {}) {
  std::vector<typename Class::Record> records;
  Class object;
  object.filter = filter;
  EXPECT_EQ(object.Open(database, kOpenReadOnly), kOk);
  const ResultCode result = LmrForEach(object, [&] {
    records.push_back(object.record);
    return kOk;
  });
  EXPECT_EQ(result, kOk);
  EXPECT_EQ(object.Close(kCloseEnd), kOk);
  return records;
}

struct FieldSample {
  std::string name;
  LmrDataType dataType = kSqlVarChar;
  int16_t length = 20;
  int16_t decimals = 0;
};

struct ClassSample {
  std::string name = "Invoices";
  std::string description = "Incoming invoices";
  std::string batchDirectory = "C:\\TARNEL\\IMAGES";
  std::vector<int16_t> route = {kQueueScan,        kQueueOcrIndex,
                                kQueueIndex,       kQueueIndexVerification,
                                kQueueOcrFullText, kQueueRelease};
  std::vector<FieldSample> fields = {
      {"Vendor"}, {"Number", kSqlInteger, 10}, {"Amount", kSqlDecimal, 9, 2}};
};

struct StoredClass {
  LmrId id = 0;
  std::vector<LmrId> fieldIds;  // In the order of the sample's fields.
};

// The descriptors of the six queues.
void AddQueues(LmrDatabase& database);

// A class, with a new template for each of its index fields.
StoredClass AddDocClass(LmrDatabase& database, const ClassSample& sample = {});

// A batch of the class, without pages. No other batch may have that id.
void AddBatch(LmrDatabase& database, LmrId classId, int32_t batchId = 1);

// A connection, logged in as TESTER1, to a database that holds no records yet.
class ConnectionTest : public DatabaseTest {
 protected:
  ConnectionTest();

  VlxEnvironment environment = TestEnvironment();
  LmrDatabase database{&environment};
};

// The same with the six queues and the default ClassSample.
class DocClassTest : public ConnectionTest {
 protected:
  DocClassTest() { AddQueues(database); }

  StoredClass docClass = AddDocClass(database);
};

}  // namespace tarnel::test
