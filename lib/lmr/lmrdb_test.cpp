#include "lib/lmr/lmrdb.h"

#include <dlfcn.h>

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrnum.h"
#include "lib/lmr/lmrocr.h"
#include "platform/os/path.h"
#include "tests/support/records.h"

namespace tarnel {
namespace {

using test::TakeErrorLog;
using testing::ElementsAre;
using testing::IsEmpty;

class LoginTest : public test::DatabaseTest {
 protected:
  LmrDatabase& NewConnection(std::string_view user = "ADMIN2",
                             std::string_view directory = test::kDatabaseDirectory) {
    database_.emplace(&environment_);
    database_->SetDirectory(directory);
    database_->SetUserName(user);
    return *database_;
  }

  test::EngineFaults engine;

 private:
  VlxEnvironment environment_ = test::TestEnvironment();
  std::optional<LmrDatabase> database_;
};

TEST_F(LoginTest, AConnectionLogsInOnceInItsLife) {
  LmrDatabase& database = NewConnection("ADMIN2", "C:\\TARNEL\\DATABASE\\");
  EXPECT_EQ(database.directory(), "C:\\TARNEL\\DATABASE");
  EXPECT_EQ(database.Logout(), kOk);
  ASSERT_EQ(database.Login(), kOk);
  EXPECT_THAT(database.heldLocks(), IsEmpty());
  EXPECT_THAT(TakeErrorLog(), IsEmpty());

  EXPECT_EQ(database.Login(), 0x21000U);
  EXPECT_TRUE(database.IsLoggedIn());
  EXPECT_EQ(test::ReadAll<LmrUniqueNumber>(database).at(0).version, 202);
  EXPECT_EQ(database.Logout(), kOk);
  EXPECT_EQ(database.Login(), 0x21000U);
  EXPECT_FALSE(database.IsLoggedIn());
}

TEST_F(LoginTest, ChecksItsSettings) {
  const std::string longest = "C:\\" + std::string(31, 'D');
  ASSERT_EQ(RdmCreateDatabase(longest), kRdmOk);
  const struct {
    std::string user, directory, local;
    ResultCode result;
  } kCases[] = {
      {"EIGHT678", longest, longest, kOk},    {"ADMIN2", "", "", 0x20110},
      {"ADMIN2", longest + "D", "", 0x2010F}, {"ADMIN2", longest, longest + "D", 0x20111},
      {"NINE56789", longest, "", 0x21016},
  };
  for (const auto& each : kCases) {
    LmrDatabase& database = NewConnection(each.user, each.directory);
    database.SetLocalDirectory(each.local);
    EXPECT_EQ(database.Login(), each.result);
    EXPECT_EQ(database.GetError().code, each.result);
    EXPECT_EQ(TakeErrorLog().size(), each.result == kOk ? 0U : 2U);
  }
}

TEST_F(LoginTest, TellsWhyTheDatabaseCannotBeOpened) {
  EXPECT_EQ(NewConnection("ADMIN2", "C:\\NOWHERE").Login(), 0x2010EU);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x00022004", "LmrDatabase::Login"));

  // The full stop reaches the engine as an underscore.
  const auto other = test::LoginAs("A_B2");
  EXPECT_EQ(NewConnection("A.B2").Login(), 0x2021EU);

  ASSERT_EQ(RdmCreateDatabase("C:\\BROKEN"), kRdmOk);
  test::PutFile(os::JoinPath("C:\\BROKEN", kRdmSetupFile), std::string(5000, 'x'));
  EXPECT_EQ(NewConnection("ADMIN2", "C:\\BROKEN").Login(), 0x2010DU);
}

TEST_F(LoginTest, EveryEngineStepIsCheckedAndLeavesNoUserBehind) {
  using enum RdmCall;
  for (const RdmCall call : {kOpenTask, kSetErrorCallback, kSetPath138, kSetUserId, kSetPath30,
                             kSetPath31, kOption70, kOption71, kSetPath28, kSetPath29, kSetPages,
                             kSetMaxFiles, kOpenDatabase, kSetting109, kLockGroup, kReadRecord}) {
    SCOPED_TRACE(static_cast<int>(call));
    engine.Fail(call, kRdmIoError, 1);
    LmrDatabase& database = NewConnection();
    EXPECT_EQ(database.Login(), call == kSetPath138 ? 0x2010BU : 0x21000U);
    EXPECT_EQ(database.GetError().value2, kRdmIoError);
    EXPECT_EQ(TakeErrorLog().back(), "LmrDatabase::Login");
  }
  EXPECT_EQ(NewConnection().Login(), kOk);
}

TEST_F(LoginTest, NoticesAreLoggedAndAccepted) {
  engine.Override(RdmCall::kSetPages, kRdmAlreadyOpen);
  engine.Override(RdmCall::kOpenDatabase, kRdmRecovered);
  EXPECT_EQ(NewConnection().Login(), kOk);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x00022014", "0x0002201e"));
}

TEST_F(LoginTest, RefusesAnotherVersionOrNone) {
  const auto editor = test::LoginAs("EDITOR1");
  LmrUniqueNumber number;
  ASSERT_EQ(number.Open(*editor, kOpenNormal), kOk);
  ASSERT_EQ(number.Find(), kOk);
  ASSERT_EQ(number.Read(), kOk);
  number.record.version = 201;
  ASSERT_EQ(number.Write(kCommit), kOk);

  EXPECT_EQ(NewConnection().Login(), 0x20103U);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x00020103", "LmrDatabase::Login"));
  RdmTask task;
  EXPECT_EQ(test::OpenDatabaseAs("ADMIN2", task), kRdmOk) << "the user id is free again";

  ASSERT_EQ(number.Delete(kCommit), kOk);
  EXPECT_EQ(NewConnection("ADMIN4").Login(), 0x20103U);
}

TEST_F(LoginTest, WithoutOpenTheEngineIsLeftAlone) {
  LmrDatabase& database = NewConnection("ADMIN2", "C:\\NOWHERE");
  EXPECT_EQ(database.Login(false), kOk);
  EXPECT_EQ(engine.Count(RdmCall::kOpenTask), 0);

  LmrOcrZone zone;
  ASSERT_EQ(zone.Open(database, kOpenReadOnly), kOk);
  EXPECT_EQ(zone.Next(), kErrEngine);
  EXPECT_EQ(database.Logout(), kOk);
}

TEST_F(LoginTest, AllButTheVersionRecordBindToAPrivateDatabaseAndTakeNoLocks) {
  LmrDatabase& database = NewConnection();
  ASSERT_EQ(database.Login(), kOk);
  LmrBatch batch;
  batch.record.batchId = 1;
  batch.record.docClassId = 1;
  ASSERT_EQ(database.BatchDatabaseLogin(batch, kBatchLoginCreate), kOk);

  engine.Reset();
  test::AddRecord<LmrOcrZone>(database, {.ownerId = 1});
  EXPECT_EQ(engine.Count(RdmCall::kLockGroup), 0);
  EXPECT_EQ(test::ReadAll<LmrUniqueNumber>(database).size(), 1U);
  EXPECT_EQ(engine.Count(RdmCall::kLockGroup), 1);
  EXPECT_EQ(test::ReadAll<LmrOcrZone>(database).size(), 1U);

  ASSERT_EQ(database.BatchDatabaseLogout(true), kOk);
  EXPECT_THAT(test::ReadAll<LmrOcrZone>(database), IsEmpty());
}

TEST(ErrorCallback, IsExportedByAProgramThatLinksTheLayer) {
  EXPECT_NE(::dlsym(RTLD_DEFAULT, "RDMERRORCALLBACK"), nullptr);
}

TEST_F(LoginTest, LogoutGoesOnAfterAFailure) {
  LmrDatabase& database = NewConnection();
  ASSERT_EQ(database.Login(), kOk);
  engine.Fail(RdmCall::kCloseDatabase, kRdmIoError, 1);
  EXPECT_EQ(database.Logout(), kErrEngine);
  EXPECT_THAT(TakeErrorLog(), ElementsAre("0x0002206c", "LmrDatabase::Logout"));
  EXPECT_TRUE(test::LoginAs("ADMIN2")->IsLoggedIn());
}

}  // namespace
}  // namespace tarnel
