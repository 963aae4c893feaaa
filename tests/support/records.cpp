/*
 * Fills a test database through the same record classes that the tests exercise, and reads back
 * the error log. The helpers take a connection that is logged in, which LoginAs and ConnectionTest
 * provide. Classes must be stored before the batches that name them, since AddBatch looks up its
 * class by id.
 */
#include "tests/support/records.h"

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdcix.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"

namespace tarnel::test {
namespace {

void LogIn(LmrDatabase& database, std::string_view user) {
  database.SetDirectory(kDatabaseDirectory);
  database.SetUserName(user);
  EXPECT_EQ(database.Login(), kOk);
}

}  // namespace

VlxEnvironment TestEnvironment(std::string_view user) {
  VlxEnvironment environment;
  environment.directory = kProductDirectory;
  environment.module = "Test";
  environment.userId = user;
  environment.version = "1.0.00.00";
  return environment;
}

std::unique_ptr<LmrDatabase> LoginAs(std::string_view user) {
  const VlxEnvironment environment = TestEnvironment(user);
  auto database = std::make_unique<LmrDatabase>(&environment);
  LogIn(*database, user);
  return database;
}

std::vector<std::string> TakeErrorLog() {
  const std::vector<std::string> lines = ErrorLogLines();
  // Both calls read the same files in the same order, so index i means the same line in both
  // lists.
  std::vector<std::string> texts = ErrorLogTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    // The code is the second field between commas.
    if (texts[i].empty()) texts[i] = os::Split(lines[i], ',').at(1);
  }
  for (const std::string& name : FindFiles(os::JoinPath(kProductDirectory, "err_*.txt"))) {
    // The files are emptied, not removed, so the next call returns only lines written after this
    // one.
    PutFile(os::JoinPath(kProductDirectory, name), "");
  }
  return texts;
}

void AddQueues(LmrDatabase& database) {
  for (const auto& [code, name] : kQueueNames) {
    ProcessDescRecord queue{.processId = code};
    queue.name = name;
    AddRecord<LmrProcessDesc>(database, queue);
  }
}

StoredClass AddDocClass(LmrDatabase& database, const ClassSample& sample) {
  DocClassRecord docClass;
  docClass.name = sample.name;
  docClass.description = sample.description;
  docClass.batchDirectory = sample.batchDirectory;
  // A route longer than the record's makes at() throw; a shorter one leaves the remaining steps at
  // their defaults.
  for (size_t i = 0; i < sample.route.size(); ++i) docClass.route.at(i).queue = sample.route[i];
  // The id is taken from the record as stored, because the index records below refer to it.
  StoredClass stored{.id = AddRecord<LmrDocClass>(database, docClass).id};

  for (const FieldSample& field : sample.fields) {
    FieldTemplateRecord record{
        .dataType = field.dataType, .length = field.length, .decimals = field.decimals};
    record.name = field.name;
    // The template is stored first, as its id is needed to link it to the class. The order of the
    // fields is also that of fieldIds.
    const LmrId fieldId = AddRecord<LmrFieldTemplate>(database, record).id;
    AddRecord<LmrDocClassIndex>(database, {stored.id, fieldId});
    stored.fieldIds.push_back(fieldId);
  }
  return stored;
}

void AddBatch(LmrDatabase& database, LmrId classId, int32_t batchId) {
  ASSERT_EQ(os::MakeDirectories(os::JoinPath(kDatabaseDirectory, kBatchStoreDirectory)),
            os::Error::kNone);
  LmrBatch batch;
  batch.record.batchId = batchId;
  batch.record.name = "Batch " + std::to_string(batchId);
  ASSERT_EQ(batch.Open(database, kOpenNormal), kOk);
  // The guard follows the successful Open and so covers the assertions below, which leave the
  // function early when they fail.
  const LmrCloseGuard guard(batch);
  ASSERT_EQ(batch.SetDocClassInfo(classId), kOk);
  batch.block.priority = kPriorityNormal;
  ASSERT_EQ(batch.Add(kCommit), kOk);
}

// The base class has created the database by now, and the members are built. On the way down the
// connection goes first, before the lock manager is stopped.
ConnectionTest::ConnectionTest() { LogIn(database, environment.userId); }

}  // namespace tarnel::test
