// One installation shared by real users of one group, each with the default umask.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/vlx/error_log.h"
#include "lib/vlx/vlxfile2.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"
#include "tests/support/process.h"
#include "tests/support/records.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr mode_t kDefaultUmask = 022;
constexpr int32_t kIdDigits = 8;

// What each user does, with the step's name, its result and the waits it took.
struct Step {
  std::string name;
  uint32_t result;
  int sleeps;
};

// Users of this machine, made for the test and removed with it.
class Users {
 public:
  explicit Users(std::string group) : group_(std::move(group)) {
    made_ = test::RunProgram({"groupadd", group_}).exitCode == 0;
  }
  Users(const Users&) = delete;
  Users& operator=(const Users&) = delete;
  ~Users() {
    for (const std::string& user : users_) test::RunProgram({"userdel", user});
    if (made_) test::RunProgram({"groupdel", group_});
  }

  // A user with a group of their own, as useradd makes by default, and maybe in the shared group.
  bool Add(const std::string& user, bool sharing) {
    std::vector<std::string> command = {"useradd", "--no-create-home", "--shell", "/bin/false"};
    if (sharing) command.insert(command.end(), {"--groups", group_});
    command.push_back(user);
    if (test::RunProgram(command).exitCode != 0) return false;
    users_.push_back(user);
    return true;
  }

  bool made() const { return made_; }
  gid_t GroupId() const { return ::getgrnam(group_.c_str())->gr_gid; }

 private:
  std::string group_;
  bool made_ = false;
  std::vector<std::string> users_;
};

// Runs `body` as `user`, with the default umask.
test::Process RunAs(const std::string& user, const std::function<int()>& body) {
  const passwd* account = ::getpwnam(user.c_str());
  const uid_t uid = account->pw_uid;
  const gid_t gid = account->pw_gid;
  return test::Process::Fork([=] {
    if (::initgroups(user.c_str(), gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      return 1;
    }
    ::umask(kDefaultUmask);
    return body();
  });
}

// A user's day: a line in the error log, a record, a batch, a number and an INI change. Prints each
// step, and then the texts of the boxes shown.
int Work(const std::string& user, std::string_view workstation, LmrId classId, int32_t batchId) {
  test::FakeClock clock;
  test::BoxRecorder boxes;
  const auto report = [&](const char* step, auto result) {
    std::printf("%s %x %d\n", step, static_cast<uint32_t>(result), clock.sleeps);
    clock.sleeps = 0;
  };

  report("log", AppendToErrorLog(test::kProductDirectory, clock.now, "A line of " + user));

  const VlxEnvironment environment = test::TestEnvironment(workstation);
  LmrDatabase database(&environment);
  database.SetDirectory(test::kDatabaseDirectory);
  database.SetUserName(workstation);
  ResultCode result = database.Login();
  if (result == kOk) {
    LmrDocClass docClass;
    docClass.record.name = user;
    result = docClass.Open(database, kOpenNormal);
    if (result == kOk) result = docClass.Add(kCommit);
    docClass.Close(kCloseEnd);
  }
  report("record", result);
  report("engine", database.GetError().value2);

  if (result == kOk) {
    LmrBatch batch;
    batch.record.batchId = batchId;
    batch.record.name = user;
    result = batch.Open(database, kOpenNormal);
    if (result == kOk) result = batch.SetDocClassInfo(classId);
    batch.block.priority = kPriorityNormal;
    if (result == kOk) result = batch.Add(kCommit);
    batch.Close(kCloseEnd);
  }
  report("batch", result);
  database.Logout();

  report("counter", VlxCounterFile(os::JoinPath(test::kDatabaseDirectory, "UNIQUE.DAT"),
                                   CounterOperation::kIncrement, nullptr));
  report("ini", os::WriteProfileString("IXZONER.INI", "Ixzoner", "Country Default", user));
  for (const std::string& text : boxes.TakeTexts()) {
    std::printf("box %s\n", os::OneLine(text).c_str());
  }
  return 0;
}

std::vector<Step> StepsOf(const std::string& output) {
  std::vector<Step> steps;
  for (const std::string_view line : os::SplitLines(output)) {
    const std::vector<std::string_view> fields = os::Split(line, ' ');
    if (fields.size() != 3 || fields[0] == "box") continue;
    steps.push_back({std::string(fields[0]), os::ParseNumber<uint32_t>(fields[1], 16).value_or(~0U),
                     os::ParseNumber<int>(fields[2]).value_or(-1)});
  }
  return steps;
}

MATCHER_P2(IsStep, name, result, "") {
  *result_listener << arg.name << " gave " << std::hex << arg.result << " after " << std::dec
                   << arg.sleeps << " waits";
  return arg.name == name && arg.result == static_cast<uint32_t>(result) && arg.sleeps == 0;
}

// Everything below the root that the users made: the group's, and the group may write it.
std::vector<std::string> NotShared(const std::string& root, gid_t group) {
  std::vector<std::string> faults;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0) continue;
    const bool shared = status.st_gid == group && (status.st_mode & S_IWGRP) != 0 &&
                        (!S_ISDIR(status.st_mode) || (status.st_mode & S_ISGID) != 0);
    if (!shared) faults.push_back(os::Format("%s %o", entry.path().c_str(), status.st_mode));
  }
  return faults;
}

TEST(SharedInstallTest, UsersOfOneGroupShareWhatEachMakesAndOthersAreRefusedAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the users who share the installation";
  const std::string prefix = os::Format("trn%d", ::getpid());
  Users users(prefix + "share");
  ASSERT_TRUE(users.made());
  const std::string first = prefix + "a";
  const std::string second = prefix + "b";
  const std::string outsider = prefix + "c";
  ASSERT_TRUE(users.Add(first, /*sharing=*/true));
  ASSERT_TRUE(users.Add(second, /*sharing=*/true));
  ASSERT_TRUE(users.Add(outsider, /*sharing=*/false));

  // All that sharing takes: a group that may write the root.
  const test::TempRoot root;
  ASSERT_EQ(::chown(root.path().c_str(), 0, users.GroupId()), 0);
  ASSERT_EQ(::chmod(root.path().c_str(), 0775), 0);
  const test::ScopedEnvironment workstation("VOREDORO", "WS01");

  const std::string program = test::BuildPath("bin/sample-install");
  test::Process install = RunAs(first, [&] {
    ::execl(program.c_str(), program.c_str(), nullptr);
    return 127;
  });
  ASSERT_EQ(install.Wait(), 0);
  const std::string classes = install.Output();
  const size_t orders = classes.find(" Orders");
  ASSERT_GE(orders, size_t{kIdDigits});
  const LmrId ordersId =
      os::ParseNumber<LmrId>(classes.substr(orders - kIdDigits, kIdDigits), 16).value();

  int32_t batchId = 100;
  for (const std::string& user : {first, second}) {
    SCOPED_TRACE(user);
    test::Process work = RunAs(
        user, [&] { return Work(user, std::string("WS") + user.back(), ordersId, ++batchId); });
    ASSERT_EQ(work.Wait(), 0);
    EXPECT_THAT(StepsOf(work.Output()),
                ElementsAre(IsStep("log", 0), IsStep("record", kOk), IsStep("engine", kRdmOk),
                            IsStep("batch", kOk), IsStep("counter", kOk), IsStep("ini", 0)));
    EXPECT_THAT(work.Output(), Not(HasSubstr("box")));
    EXPECT_EQ(os::GetProfileString("IXZONER.INI", "Ixzoner", "Country Default"), user);
  }
  EXPECT_THAT(NotShared(root.path(), users.GroupId()), testing::IsEmpty());
  EXPECT_EQ(test::GetFile(os::JoinPath(test::kDatabaseDirectory, "UNIQUE.DAT")), "3"s + '\0');
  const std::vector<std::string> lines = test::ErrorLogTexts();
  EXPECT_THAT(lines, testing::IsSupersetOf({"A line of " + first, "A line of " + second}));

  test::Process refused = RunAs(outsider, [&] {
    return Work(outsider, std::string("WS") + outsider.back(), ordersId, ++batchId);
  });
  ASSERT_EQ(refused.Wait(), 0);
  // The login does not get as far as the batch.
  EXPECT_THAT(
      StepsOf(refused.Output()),
      ElementsAre(IsStep("log", os::Error::kAccessDenied), IsStep("record", kErrEngine),
                  IsStep("engine", kRdmAccessDenied), IsStep("batch", kErrEngine),
                  IsStep("counter", kErrAccessDenied), IsStep("ini", os::Error::kAccessDenied)));
  EXPECT_THAT(refused.Output(), HasSubstr("box Unable to access error log file.  Access to "
                                          "C:\\TARNEL\\err_9603.txt is denied."));
  test::StopLockManager();
}

}  // namespace
}  // namespace tarnel
