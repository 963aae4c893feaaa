#include "platform/release/rsetup.h"

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrrel.h"
#include "tests/support/library.h"
#include "tests/support/records.h"

namespace tarnel::release {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class LibraryTest : public test::SandboxTest {
 protected:
  test::Library library;
  ZEPHRSetup control{test::TestEnvironment()};
};

TEST_F(LibraryTest, OnlyTheRightPasswordOnTheRightServerOpensIt) {
  const struct {
    const char* server;
    const char* user;
    const char* password;
    ResultCode result;
  } cases[] = {
      {"MAIN", "admin", "secret", kOk},
      {"MAIN", "ADMIN", "Secret", kErrLogonRefused},
      {"MAIN", "ADMIN", "", kErrLogonRefused},
      {"MAIN", "NOBODY", "secret", kErrLogonRefused},
      {"MAIN", "LOCKED", "*", kErrLogonRefused},
      {"SPARE", "ADMIN", "secret", kOk},
      {"MAINFRAME", "ADMIN", "secret", kErrNoServer},  // Of the other type.
  };
  for (const auto& [server, user, password, result] : cases) {
    SCOPED_TRACE(std::string(server) + ' ' + user + ' ' + password);
    EXPECT_EQ(control.Logon(server, user, password), result);
    Items classes;
    EXPECT_EQ(control.ListClasses(classes), result == kOk ? kOk : kErrNotLoggedOn);
  }
}

TEST_F(LibraryTest, AnswersFromTheDescriptionAsItIsNow) {
  std::vector<std::string> servers;
  control.SetSessionType(ServerType::kHost);
  ASSERT_EQ(control.ListServers(servers), kOk);
  EXPECT_THAT(servers, ElementsAre("MAINFRAME"));

  control.SetSessionType(ServerType::kNetwork);
  ASSERT_EQ(control.Logon("MAIN", "ADMIN", "secret"), kOk);
  Items keyFields;
  ASSERT_EQ(control.ListKeyFields("Binder; 100%, old", keyFields), kOk);
  EXPECT_THAT(keyFields, ElementsAre(Item{8, "Year, fiscal; %2C"}, Item{9, "Shelf"}));

  int32_t id = 0;
  test::Library::Replace("32 Audit", "33 Review");
  EXPECT_EQ(control.GetWorkflowID("Review", id), kOk);
  EXPECT_EQ(id, 33);
  EXPECT_EQ(control.GetWorkflowID("Audit", id), kErrNotInLibrary);
  EXPECT_EQ(control.ExtRc(), kErrNotInLibrary);
  EXPECT_THAT(control.GetErrorString(), HasSubstr("Audit"));
}

TEST_F(LibraryTest, ADamagedDescriptionIsRefusedByLineNumber) {
  const std::string tooLong = "server 1 A\nclass 1 " + std::string(81, 'x');
  for (const std::string_view content : std::initializer_list<std::string_view>{
           "\nclass 1 Early", "#\nserver 3 A", "server 1 A\nkey 1 Early", "server 1 A\nuser B",
           "server 1 A\nserver 2 A", "server 1 A\nclass x B", "server 1 A\nshelf 1 B", tooLong}) {
    test::PutFile(test::Library::kFile, content);
    EXPECT_EQ(control.CreateDepot(), kErrDamagedLibrary) << content;
    EXPECT_THAT(control.GetErrorString(), HasSubstr("Line 2 "));
  }
}

class StoredSetupTest : public test::DocClassTest {
 protected:
  StoredSetupTest() {
    EXPECT_EQ(control.OpenDocClass(test::kDatabaseDirectory, "LINKER", docClass.id), kOk);
    setup.documents.links = {{{1, "One"}, {docClass.fieldIds[2]}},
                             {{7, "Seven, the last"}, {docClass.fieldIds[2]}},
                             {{2, "Two"}, {docClass.fieldIds[0]}}};
  }

  std::optional<ReleaseSetup> Stored() {
    std::optional<ReleaseSetup> stored;
    EXPECT_EQ(control.LoadSetup(stored), kOk);
    return stored;
  }

  ZEPHRSetup control{environment};
  ReleaseSetup setup{.server = "MAIN",
                     .documents = {{10, "Invoice"}},
                     .fullText = FullTextStorage::kMgds,
                     .imageFormat = ImageFormat::kModca,
                     .autoFolder = true,
                     .routed = true,
                     .routeTarget = RouteTarget::kWorkbasket,
                     .workbasket = {41, "Inbox"},
                     .timed = {false, true, true},
                     .startTime = 22h + 5min + 9s,
                     .stopTime = 4h};
};

TEST_F(StoredSetupTest, ASaveReplacesTheSetupOfItsClassOnly) {
  const LmrId other = test::AddDocClass(database, {.name = "Other", .fields = {}}).id;
  test::AddRecord<LmrRelease>(database, {.docClassId = other});
  test::AddRecord<LmrReleaseCol>(database, {.docClassId = other, .columnId = 5});
  EXPECT_FALSE(Stored());

  ASSERT_EQ(control.SaveSetup(setup), kOk);
  EXPECT_TRUE(Stored() == setup);
  const ReleaseRecord record = test::ReadAll<LmrRelease>(database, {docClass.id}).at(0);
  EXPECT_EQ(record.startTime, "220509");
  EXPECT_EQ(record.endTime, "040000");

  setup.documents.links.pop_back();
  setup.releaseSeparators = true;
  ASSERT_EQ(control.SaveSetup(setup), kOk);
  EXPECT_TRUE(Stored() == setup);

  ASSERT_EQ(control.DeleteSetup(), kOk);
  EXPECT_FALSE(Stored());
  EXPECT_EQ(test::ReadAll<LmrRelease>(database).size(), 1U);
  EXPECT_EQ(test::ReadAll<LmrReleaseCol>(database).size(), 1U);
}

TEST_F(StoredSetupTest, ANewBatchCarriesTheTimesInItsFile) {
  ASSERT_EQ(control.SaveSetup(setup), kOk);
  test::AddBatch(database, docClass.id);

  LmrBatch batch;
  ASSERT_EQ(batch.Open(database, kOpenReadOnly), kOk);
  const LmrCloseGuard guard(batch);
  ASSERT_EQ(batch.Next(), kOk);
  EXPECT_EQ(batch.GetReleaseStartTime(), "22:05:09");
  EXPECT_EQ(batch.GetReleaseEndTime(), "04:00:00");
}

TEST_F(StoredSetupTest, ALockHeldElsewhereIsNamedAsTheCause) {
  test::EngineFaults faults;
  faults.Fail(RdmCall::kLockGroup, kRdmUnavailable);
  const ResultCode locked = LmrFoldStatus(kRdmUnavailable);
  Items fields;
  std::optional<ReleaseSetup> stored;
  EXPECT_EQ(SetupRecords(database, docClass.id).FindClass(), locked);
  EXPECT_EQ(control.ListIndexFields(fields), locked);
  EXPECT_EQ(control.LoadSetup(stored), locked);
}

TEST_F(StoredSetupTest, ASaveThatFailsAtAnyStepLeavesTheOldSetup) {
  ASSERT_EQ(control.SaveSetup(setup), kOk);
  ReleaseSetup changed = setup;
  changed.routed = false;
  changed.documents.links.pop_back();

  const std::pair<RdmCall, int> steps[] = {{RdmCall::kLockGroup, 0},
                                           {RdmCall::kWriteRecord, 0},
                                           {RdmCall::kDelete, 1},
                                           {RdmCall::kCreateRecord, 1},
                                           {RdmCall::kEndTransaction, 0}};
  for (const auto& [call, passed] : steps) {
    test::EngineFaults faults;
    faults.Fail(call, kRdmWrongType, 1, passed);
    EXPECT_NE(control.SaveSetup(changed), kOk) << static_cast<int>(call);
    EXPECT_FALSE(control.GetErrorString().empty());
    EXPECT_TRUE(Stored() == setup) << static_cast<int>(call);
  }
}

}  // namespace
}  // namespace tarnel::release
