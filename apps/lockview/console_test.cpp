#include "apps/lockview/console.h"

#include "tests/support/database.h"

namespace tarnel::lockview {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ConsoleTest : public test::DatabaseTest {
 protected:
  std::vector<std::string> Users() {
    std::vector<std::string> names;
    for (int index = 0; index < console.tables().dimensions().activeUsers; ++index) {
      const LmUserEntry user = console.tables().User(index);
      if (IsPresent(user)) names.push_back(user.name.str());
    }
    return names;
  }

  Console console;
};

TEST_F(ConsoleTest, TakenNameGetsANumberThatFits) {
  const Options options{"AVeryLongNameForAConsoleUser"};
  std::array<Console, 2> others;
  for (Console& other : others) ASSERT_TRUE(other.Connect(options));
  ASSERT_TRUE(console.Connect(options));
  ASSERT_EQ(console.QueryGeneralStatus(), kRdmOk);
  EXPECT_THAT(Users(), ElementsAre("AVeryLongNameFo", "AVeryLongNameF1", "AVeryLongNameF2"));
}

TEST_F(ConsoleTest, LoginGivesUpAndReportsOnlyALockManagerMissingOrClosed) {
  test::EngineFaults faults;
  faults.Fail(RdmCall::kLockMgrLogin, kRdmUserIdTaken);
  EXPECT_FALSE(Console().Connect({}));
  EXPECT_TRUE(boxes.shown.empty());

  faults.Fail(RdmCall::kLockMgrLogin, kRdmNoLockManager);
  EXPECT_FALSE(Console().Connect({}));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("-42")));

  faults.Fail(RdmCall::kLockMgrLogin, kRdmAccessDenied);
  EXPECT_FALSE(Console().Connect({}));
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre("Database error -109: access to the files of the capture database was "
                          "denied."));
}

TEST_F(ConsoleTest, NameThatNoLockManagerCanHaveIsReported) {
  EXPECT_FALSE(console.Connect({.lockMgrName = "../other"}));
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(HasSubstr("invalid argument")));
}

TEST_F(ConsoleTest, NamedLockManagerIsAnotherOne) {
  RdmTask ann;
  ASSERT_EQ(test::OpenDatabaseAs("ANN", ann), kRdmOk);
  ASSERT_TRUE(console.Connect({.lockMgrName = "second"}));
  ASSERT_EQ(console.QueryGeneralStatus(), kRdmOk);
  EXPECT_THAT(Users(), ElementsAre("Lockview"));
  EXPECT_TRUE(console.TerminateLockMgr());
  EXPECT_EQ(RdmConnectionState(ann), kRdmOk);
}

TEST_F(ConsoleTest, FailedQueryLeavesTheTablesAndTheirDimensions) {
  ASSERT_TRUE(console.Connect({}));
  ASSERT_EQ(console.QueryGeneralStatus(), kRdmOk);
  RdmTask ann;
  ASSERT_EQ(test::OpenDatabaseAs("ANN", ann), kRdmOk);

  test::EngineFaults faults;
  faults.Fail(RdmCall::kSendRequest, kRdmBadMessage, /*times=*/1, /*skip=*/1);
  EXPECT_EQ(console.QueryGeneralStatus(), kRdmBadMessage);
  EXPECT_EQ(console.tables().dimensions().activeUsers, 1);
  EXPECT_THAT(Users(), ElementsAre("Lockview"));
}

TEST_F(ConsoleTest, KillAndShutdownNameTheirFailuresInTheCaption) {
  ASSERT_TRUE(console.Connect({}));
  EXPECT_FALSE(console.KillUser(" NOBODY"));
  EXPECT_TRUE(console.KillUser("  Lockview"));

  EXPECT_EQ(console.QueryDimensions(), kRdmConnectionLost);
  const test::EngineFaults faults;
  EXPECT_FALSE(console.TerminateLockMgr());
  EXPECT_EQ(faults.Count(RdmCall::kSendRequest), 0);

  ASSERT_EQ(boxes.shown.size(), 2U);
  EXPECT_EQ(boxes.shown[0].caption, "ERROR: User name not in User Table; User =  NOBODY");
  EXPECT_EQ(boxes.shown[1].caption,
            "ERROR: lock manager <broken connection> not responding to terminate message");
}

}  // namespace
}  // namespace tarnel::lockview
