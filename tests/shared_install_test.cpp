// One installation shared by real users, of one group or of a root that all may write, each with
// the default umask.
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/lockview/console.h"
#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/vlx/error_log.h"
#include "lib/vlx/vlxfile2.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/socket_path.h"
#include "platform/os/text.h"
#include "platform/rdm/lock_socket.h"
#include "platform/rdm/protocol.h"
#include "platform/rdm/test_client.h"
#include "platform/release/rsetup.h"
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

void PrintTo(const Step& step, std::ostream* out) {
  *out << step.name << ' ' << std::hex << step.result << std::dec << " after " << step.sleeps
       << " waits";
}

// Users of this machine, made for the test and removed with it, and what Qt made for them.
class Users {
 public:
  explicit Users(std::string group) : group_(std::move(group)) {
    made_ = test::RunProgram({"groupadd", group_}).exitCode == 0;
  }
  Users(const Users&) = delete;
  Users& operator=(const Users&) = delete;
  ~Users() {
    for (const std::string& user : users_) {
      test::RunProgram({"userdel", user});
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("runtime-" + user),
                                  ignored);
    }
    if (made_) test::RunProgram({"groupdel", group_});
  }

  // How a user has the group: not at all (a group of their own, as useradd makes by default), as
  // a further group, or as the primary one.
  enum class Member { kNo, kAlso, kPrimarily };

  bool Add(const std::string& user, Member member) {
    std::vector<std::string> command = {"useradd", "--no-create-home", "--shell", "/bin/false"};
    if (member == Member::kAlso) command.insert(command.end(), {"--groups", group_});
    if (member == Member::kPrimarily) command.insert(command.end(), {"--gid", group_});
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

// Starts a program of the build, named first among `arguments`, or one given by its path, as
// `user`, with its errors in its output.
test::Process StartAs(const std::string& user, std::vector<std::string> arguments) {
  if (arguments[0].find('/') == std::string::npos)
    arguments[0] = test::BuildPath("bin/" + arguments[0]);
  return RunAs(user, [=]() mutable {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    ::execv(pointers[0], pointers.data());
    return 127;
  });
}

bool ManagerAnswers() { return rdm::ConnectTo(kRdmDefaultLockMgr).valid(); }

// Whether a lock manager started by hand listens, rather than ends.
bool Listens(test::Process& manager) {
  test::WaitUntil([&] { return ManagerAnswers() || !manager.IsRunning(); });
  return ManagerAnswers();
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

// What a user is told by lockview, and by vilinker's way to the database: each line of the output
// is "lockview" and whether it went on, "vilinker" and the result and text of the login, or the
// text of a box.
int OpenConsoles(std::string_view workstation, LmrId classId) {
  test::BoxRecorder boxes;
  lockview::Console console;
  std::printf("lockview %d\n", console.Connect({}) ? 1 : 0);
  const VlxEnvironment environment = test::TestEnvironment(workstation);
  release::ZEPHRSetup setup(environment);
  const ResultCode result = setup.OpenDocClass(test::kDatabaseDirectory, workstation, classId);
  std::printf("vilinker %x %s\n", static_cast<uint32_t>(result), setup.GetErrorString().c_str());
  for (const std::string& text : boxes.TakeTexts()) {
    std::printf("box %s\n", os::OneLine(text).c_str());
  }
  return 0;
}

// The entries below the root that are not shared as `shared` tells, with their modes.
std::vector<std::string> NotShared(const std::string& root,
                                   const std::function<bool(const struct stat&)>& shared) {
  std::vector<std::string> faults;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0) continue;
    if (!shared(status))
      faults.push_back(os::Format("%s %o", entry.path().c_str(), status.st_mode));
  }
  return faults;
}

// The id of the class that sample-install listed as `name`.
LmrId ClassIdIn(const std::string& classes, std::string_view name) {
  const size_t found = classes.find(" " + std::string(name));
  if (found == std::string::npos || found < size_t{kIdDigits}) return 0;
  return os::ParseNumber<LmrId>(classes.substr(found - kIdDigits, kIdDigits), 16).value_or(0);
}

auto EveryStepDone() {
  return ElementsAre(IsStep("log", 0), IsStep("record", kOk), IsStep("engine", kRdmOk),
                     IsStep("batch", kOk), IsStep("counter", kOk), IsStep("ini", 0));
}

class SharedInstallTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "needs root, to make the users who share the installation";
  }

  // The name of a user or group of this test.
  static std::string Name(std::string_view suffix) {
    return os::Format("trn%d", ::getpid()) + std::string(suffix);
  }

  // Gives the root `group` and `mode`, and has `user` fill it with sample-install. The id of the
  // class Orders, or 0.
  LmrId Install(gid_t group, mode_t mode, const std::string& user) const {
    if (::chown(root.path().c_str(), 0, group) != 0 || ::chmod(root.path().c_str(), mode) != 0) {
      return 0;
    }
    test::Process install = StartAs(user, {"sample-install"});
    return install.Wait() == 0 ? ClassIdIn(install.Output(), "Orders") : 0;
  }

  const test::TempRoot root;
  const test::ScopedEnvironment workstation{"VOREDORO", "WS01"};
};

TEST_F(SharedInstallTest, UsersOfOneGroupShareWhatEachMakesAndOthersAreRefusedAtOnce) {
  Users users(Name("share"));
  ASSERT_TRUE(users.made());
  const std::string first = Name("a");
  const std::string second = Name("b");
  const std::string outsider = Name("c");
  ASSERT_TRUE(users.Add(first, Users::Member::kAlso));
  ASSERT_TRUE(users.Add(second, Users::Member::kAlso));
  ASSERT_TRUE(users.Add(outsider, Users::Member::kNo));

  // All that sharing takes: a group that may write the root. Others may read it here, so that
  // they can read the texts of what they are told.
  const LmrId ordersId = Install(users.GroupId(), 0775, first);
  ASSERT_NE(ordersId, 0);

  int32_t batchId = 100;
  for (const std::string& user : {first, second}) {
    SCOPED_TRACE(user);
    test::Process work = RunAs(
        user, [&] { return Work(user, std::string("WS") + user.back(), ordersId, ++batchId); });
    ASSERT_EQ(work.Wait(), 0);
    EXPECT_THAT(StepsOf(work.Output()), EveryStepDone());
    EXPECT_THAT(work.Output(), Not(HasSubstr("box")));
    EXPECT_EQ(os::GetProfileString("IXZONER.INI", "Ixzoner", "Country Default"), user);
  }
  EXPECT_THAT(NotShared(root.path(),
                        [&](const struct stat& status) {
                          return status.st_gid == users.GroupId() &&
                                 (status.st_mode & S_IWGRP) != 0 &&
                                 (!S_ISDIR(status.st_mode) || (status.st_mode & S_ISGID) != 0);
                        }),
              testing::IsEmpty());
  EXPECT_EQ(test::GetFile(os::JoinPath(test::kDatabaseDirectory, "UNIQUE.DAT")), "3"s + '\0');
  const std::vector<std::string> lines = test::ErrorLogTexts();
  EXPECT_THAT(lines, testing::IsSupersetOf({"A line of " + first, "A line of " + second}));

  const std::string outsiders = std::string("WS") + outsider.back();
  test::Process refused =
      RunAs(outsider, [&] { return Work(outsider, outsiders, ordersId, ++batchId); });
  ASSERT_EQ(refused.Wait(), 0);
  // The login does not get as far as the batch.
  EXPECT_THAT(
      StepsOf(refused.Output()),
      ElementsAre(IsStep("log", os::Error::kAccessDenied), IsStep("record", kErrEngine),
                  IsStep("engine", kRdmAccessDenied), IsStep("batch", kErrEngine),
                  IsStep("counter", kErrAccessDenied), IsStep("ini", os::Error::kAccessDenied)));
  EXPECT_THAT(refused.Output(), HasSubstr("box Unable to access error log file.  Access to "
                                          "C:\\TARNEL\\err_9603.txt is denied."));

  test::Process consoles = RunAs(outsider, [&] { return OpenConsoles(outsiders, ordersId); });
  ASSERT_EQ(consoles.Wait(), 0);
  EXPECT_THAT(consoles.Output(),
              testing::AllOf(HasSubstr("lockview 0\n"),
                             HasSubstr("box Database error -109: access to the files of the "
                                       "capture database was denied.\n"),
                             HasSubstr("vilinker 2206d Access to the files of the capture "
                                       "database was denied.\n")));
  test::StopLockManager();
}

// Users whose only common group is their primary one, in a root of another group that all may
// write.
TEST_F(SharedInstallTest, WhereAllMayWriteTheRootEachWritesWhatOthersMadeAndReplacesADeadManager) {
  Users users(Name("own"));
  ASSERT_TRUE(users.made());
  const std::string first = Name("d");
  const std::string second = Name("e");
  ASSERT_TRUE(users.Add(first, Users::Member::kPrimarily));
  ASSERT_TRUE(users.Add(second, Users::Member::kPrimarily));

  const LmrId ordersId = Install(0, 0777, first);
  ASSERT_NE(ordersId, 0);
  const std::string log = root.path() + "/shared.log";
  ASSERT_EQ(StartAs(first, {"logline", log, "n", "first"}).Wait(), 0);
  // The lock manager that the installation started ends after its last user.
  ASSERT_TRUE(test::WaitUntil([] { return !ManagerAnswers(); }));

  const auto kill = [](test::Process& manager) {
    manager.Signal(SIGKILL);
    manager.Wait();
  };
  test::Process killed = StartAs(first, {"lockmgr"});
  ASSERT_TRUE(Listens(killed)) << killed.Output();
  kill(killed);
  ASSERT_TRUE(std::filesystem::exists(os::RunDirectory() + "/locks-lockmgr"));

  // The second user's program starts the lock manager in its place, and writes the first's files.
  test::Process work = RunAs(second, [&] { return Work(second, "WS2", ordersId, 101); });
  ASSERT_EQ(work.Wait(), 0);
  EXPECT_THAT(StepsOf(work.Output()), EveryStepDone());
  EXPECT_THAT(work.Output(), Not(HasSubstr("box")));
  EXPECT_EQ(StartAs(second, {"logline", log, "n", "second"}).Wait(), 0);
  EXPECT_EQ(test::GetFile(log), "first\r\nsecond\r\n");
  ASSERT_TRUE(test::WaitUntil([] { return !ManagerAnswers(); }));

  // "Already running" means one that answers.
  test::Process running = StartAs(second, {"lockmgr"});
  ASSERT_TRUE(Listens(running)) << running.Output();
  test::Process again = StartAs(first, {"lockmgr"});
  EXPECT_EQ(again.Wait(), 1);
  EXPECT_THAT(again.Output(), HasSubstr("lockmgr: already running in"));
  kill(running);
  test::Process next = StartAs(first, {"lockmgr"});
  EXPECT_TRUE(Listens(next)) << next.Output();
  next.Signal(SIGTERM);
  EXPECT_EQ(next.Wait(), 0);

  // Where another's socket cannot be removed, as from the sticky run directory of an earlier
  // version, a lock manager says why it cannot listen.
  test::Process stale = StartAs(first, {"lockmgr"});
  ASSERT_TRUE(Listens(stale)) << stale.Output();
  kill(stale);
  const std::string run = os::RunDirectory();
  ASSERT_EQ(::chown(run.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(run.c_str(), 03777), 0);
  test::Process closed = StartAs(second, {"lockmgr"});
  EXPECT_EQ(closed.Wait(), rdm::kManagerCannotListen);
  EXPECT_THAT(closed.Output(),
              HasSubstr("lockmgr: cannot listen in " + run + ": access is denied"));
  ASSERT_EQ(::chmod(run.c_str(), 0777), 0);

  EXPECT_THAT(NotShared(root.path(),
                        [](const struct stat& status) {
                          return S_ISDIR(status.st_mode)
                                     ? (status.st_mode & (ACCESSPERMS | S_ISVTX)) == ACCESSPERMS
                                     : (status.st_mode & DEFFILEMODE) == DEFFILEMODE;
                        }),
              testing::IsEmpty());
}

// A new log that another user's logline meets half made, before it has its rights, refuses that
// line. Each round begins a fresh log, in a group's root and in one that all may write.
TEST_F(SharedInstallTest, TwoUsersWhoBeginOneLogAtOnceBothWriteTheirLines) {
  Users users(Name("log"));
  ASSERT_TRUE(users.made());
  const std::string first = Name("f");
  const std::string second = Name("g");
  ASSERT_TRUE(users.Add(first, Users::Member::kAlso));
  ASSERT_TRUE(users.Add(second, Users::Member::kAlso));

  constexpr int kRounds = 200;
  const struct {
    gid_t group;
    mode_t mode;
  } roots[] = {{users.GroupId(), 02770}, {0, 0777}};
  for (const auto& [group, mode] : roots) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    ASSERT_EQ(::chown(root.path().c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(root.path().c_str(), mode), 0);
    std::vector<std::string> lost;
    for (int round = 0; round < kRounds; ++round) {
      const std::string log = root.path() + os::Format("/%o-%d.log", mode, round);
      test::Process one = StartAs(first, {"logline", log, "n", "first"});
      test::Process other = StartAs(second, {"logline", log, "n", "second"});
      const int exitCodes[] = {one.Wait(), other.Wait()};
      const std::string lines = test::GetFile(log);
      if (exitCodes[0] != 0 || exitCodes[1] != 0 ||
          (lines != "first\r\nsecond\r\n" && lines != "second\r\nfirst\r\n")) {
        lost.push_back(os::Format("round %d: exit codes %d and %d, %s", round, exitCodes[0],
                                  exitCodes[1], os::OneLine(lines).c_str()));
      }
    }
    EXPECT_THAT(lost, testing::IsEmpty());
  }
}

// What the user is told of the batch store: each line is a scan and its result.
int ScanBatches(std::string_view workstation) {
  test::FakeClock clock;
  const VlxEnvironment environment = test::TestEnvironment(workstation);
  LmrDatabase database(&environment);
  database.SetDirectory(test::kDatabaseDirectory);
  database.SetUserName(workstation);
  if (database.Login() != kOk) return 1;
  const std::pair<const char*, std::function<ResultCode(LmrBatch&)>> scans[] = {
      {"find", [](LmrBatch& batch) { return batch.Find(); }},
      {"passive", [](LmrBatch& batch) { return batch.PassiveNext(/*skipCorrupt=*/true); }},
  };
  for (const auto& [name, scan] : scans) {
    LmrBatch batch;
    ResultCode result = batch.Open(database, kOpenNormal);
    if (result == kOk) result = scan(batch);
    batch.Close(kCloseEnd);
    std::printf("%s %x\n", name, static_cast<uint32_t>(result));
  }
  database.Logout();
  return 0;
}

// A folder that a user may pass through but not list is no empty one to them: recompil, a batch
// scan and a name that differs from the file's in case each say that it cannot be read.
TEST_F(SharedInstallTest, AFolderThatAUserMayNotListIsNoEmptyOne) {
  Users users(Name("list"));
  ASSERT_TRUE(users.made());
  const std::string owner = Name("h");
  const std::string other = Name("i");
  ASSERT_TRUE(users.Add(owner, Users::Member::kAlso));
  ASSERT_TRUE(users.Add(other, Users::Member::kAlso));
  ASSERT_NE(Install(users.GroupId(), 02770, owner), 0);
  const std::string scripts = "C:\\TARNEL\\Recompil\\";
  test::PutFile(scripts + "NOTES.TXT", "notes");
  constexpr mode_t kPassOnly = 02710;
  for (const std::string& folder : {scripts, os::JoinPath(test::kDatabaseDirectory, "BATCHDIR")}) {
    ASSERT_EQ(::chmod(os::NativePath(folder).c_str(), kPassOnly), 0) << folder;
  }

  // Without a display its boxes come out as text, and a run that goes as far as its message loop
  // says so.
  const test::ScopedEnvironment display("DISPLAY", std::nullopt);
  const test::ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  const test::ScopedEnvironment platform("QT_QPA_PLATFORM", std::nullopt);
  const std::string program = os::LiteralNativePath("C:\\TARNEL\\recompil");
  std::filesystem::create_symlink(test::BuildPath("bin/recompil"), program);
  test::Process recompil = StartAs(other, {program});
  EXPECT_EQ(recompil.Wait(), 1);
  EXPECT_EQ(recompil.Output(),
            scripts + "\r\n\r\nLine: 0 - The folder cannot be read (file error 5)\n");

  // The store holds the batch of Orders.
  test::Process scan = RunAs(other, [] { return ScanBatches("WS2"); });
  EXPECT_EQ(scan.Wait(), 0);
  EXPECT_EQ(scan.Output(), os::Format("find %x\npassive %x\n", kErrAccessDenied, kErrAccessDenied));

  test::Process read = RunAs(other, [&] {
    for (const char* name : {"NOTES.TXT", "notes.txt"}) {
      std::string content;
      std::printf("%s %d\n", name, static_cast<int>(os::ReadFile(scripts + name, content)));
    }
    return 0;
  });
  EXPECT_EQ(read.Wait(), 0);
  EXPECT_EQ(read.Output(), "NOTES.TXT 0\nnotes.txt 5\n");
  test::StopLockManager();
}

// Listening sockets, as the kernel lists them: those bound to a name keep it after it is removed.
constexpr unsigned kListening = 0x10000;  // __SO_ACCEPTCON

int ListenersOn(const std::string& name) {
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);  // The heading.
  int listeners = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, references, protocol, flags, type, state, inode, path;
    fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> std::ws;
    std::getline(fields, path);
    if (path == name && (std::stoul(flags, nullptr, 16) & kListening) != 0) ++listeners;
  }
  return listeners;
}

// Watches for as long as it runs, and prints each new most of listeners on `name` at once.
test::Process WatchListeners(const std::string& name) {
  return test::Process::Fork([=] {
    int most = 0;
    const auto end = std::chrono::steady_clock::now() + 10 * test::kPatience;
    while (std::chrono::steady_clock::now() < end) {
      if (const int listeners = ListenersOn(name); listeners > most) {
        most = listeners;
        std::printf("%d\n", most);
        std::fflush(stdout);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
  });
}

int MostListeners(test::Process& watch) {
  watch.Signal(SIGKILL);
  watch.Wait();
  const std::string output = watch.Output();
  const std::vector<std::string_view> lines = os::SplitLines(output);
  return lines.empty() ? 0 : os::ParseNumber<int>(lines.back()).value_or(-1);
}

// Connects to the lock manager and gives up at once, over and over, until its queue of connections
// is full, as a program does that is stopped in its turn. 0 then.
int FillQueue() {
  constexpr int kMostConnections = 1 << 17;
  const os::SocketPath path(rdm::SocketName(kRdmDefaultLockMgr));
  for (int connection = 0; connection < kMostConnections; ++connection) {
    const os::Descriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0));
    if (::connect(socket.get(), path.address(), path.size()) == 0) continue;
    std::printf("%d connections, then errno %d\n", connection, errno);
    return errno == EAGAIN ? 0 : 1;
  }
  return 1;
}

// Logs in as `user` on a clock that does not wait, and prints the status and how long it waited.
int LogIn(std::string_view user) {
  test::FakeClock clock;
  test::EngineClient client;
  const RdmStatus status = client.Open(user);
  std::printf("%d %lld\n", status, static_cast<long long>(clock.slept.count()));
  return 0;
}

constexpr RdmRecordType kCountedType = kRecScannerProfile;  // a type that nothing else uses
constexpr int kCountsEach = 500;

// Adds 1 to the value of the one record of kCountedType, in a transaction of its own under its
// write lock, making the record where there is none.
RdmStatus AddOne(test::EngineClient& client) {
  TARNEL_TRY(client.BeginWriting(kCountedType));
  test::Numbers numbers;
  const RdmStatus found = client.ReadFirst(kCountedType, numbers);
  if (found == kRdmNotFound) {
    TARNEL_TRY(client.Create(kCountedType, {0, 1}));
  } else {
    TARNEL_TRY(found);
    TARNEL_TRY(client.Write(kCountedType, {numbers.key, numbers.value + 1}));
  }
  return client.Commit();
}

// Logs in as `user`, waits for the file `go`, and then adds 1 kCountsEach times, trying again what
// failed. Prints "login" and its status, then how many it added.
int Count(std::string_view user, const std::string& go) {
  test::EngineClient client;
  const RdmStatus login = client.Open(user);
  std::printf("login %d\n", login);
  std::fflush(stdout);
  if (login != kRdmOk || RdmSetting109(test::EngineClient::kLongWaitMs, client.task) != kRdmOk) {
    return 1;
  }
  test::WaitUntil([&] { return std::filesystem::exists(go); }, 4 * test::kPatience);
  int added = 0;
  for (int attempt = 0; added < kCountsEach && attempt < 10 * kCountsEach; ++attempt) {
    if (AddOne(client) == kRdmOk) {
      ++added;
    } else {
      RdmAbortTransaction(client.task);
    }
  }
  std::printf("added %d\n", added);
  return 0;
}

// The value of the counted record, as `user` reads it, or -1.
int32_t CountOf(const std::string& user) {
  test::Process reader = RunAs(user, [] {
    test::EngineClient client;
    test::Numbers numbers{.value = -1};
    if (client.Open("READER") == kRdmOk) client.ReadFirst(kCountedType, numbers);
    std::printf("%d", numbers.value);
    return 0;
  });
  reader.Wait();
  return os::ParseNumber<int32_t>(reader.Output()).value_or(-1);
}

// The status with which a program of Count logged in, once it has.
std::string LoginOf(test::Process& counter) {
  test::WaitUntil([&] { return counter.Output().find('\n') != std::string::npos; });
  const std::string output = counter.Output();
  return output.substr(0, output.find('\n'));
}

// Starts `user`'s program of Count beside `early`, which has logged in, sets both off, and expects
// that nothing that either added is lost.
void CountBeside(test::Process& early, const std::string& user, const std::string& go) {
  test::Process late = RunAs(user, [&] { return Count("COUNT2", go); });
  ASSERT_EQ(LoginOf(late), "login 0");
  ASSERT_TRUE(std::ofstream(go).good());
  for (test::Process* counter : {&early, &late}) {
    EXPECT_EQ(counter->Wait(), 0);
    EXPECT_THAT(counter->Output(), HasSubstr(os::Format("added %d\n", kCountsEach)));
  }
  EXPECT_EQ(CountOf(user), 2 * kCountsEach);
}

// What a user's program may lose here: updates counted under two lock managers at once.
TEST_F(SharedInstallTest, AStoppedLockManagerWithItsQueueFullKeepsItsPlaceAndCountsStayExact) {
  Users users(Name("stop"));
  ASSERT_TRUE(users.made());
  const std::string first = Name("j");
  const std::string second = Name("k");
  ASSERT_TRUE(users.Add(first, Users::Member::kAlso));
  ASSERT_TRUE(users.Add(second, Users::Member::kAlso));
  ASSERT_NE(Install(users.GroupId(), 02770, first), 0);

  const std::string run = os::RunDirectory();
  const std::string name = run + "/locks-lockmgr";
  // The lock manager that the installation started ends after its last user.
  ASSERT_TRUE(test::WaitUntil([] { return !ManagerAnswers(); }));
  test::Process watch = WatchListeners(name);
  test::Process manager = StartAs(first, {"lockmgr"});
  ASSERT_TRUE(Listens(manager)) << manager.Output();
  const std::string go = root.path() + "/go";
  test::Process early = RunAs(first, [&] { return Count("COUNT1", go); });
  ASSERT_EQ(LoginOf(early), "login 0");

  manager.Signal(SIGSTOP);
  test::Process filler = RunAs(second, FillQueue);
  ASSERT_EQ(filler.Wait(), 0) << filler.Output();

  // Another user's program waits for it as long as for an answer, and then gives up without
  // starting another; so does a lock manager started by hand, and says why.
  test::Process refused = RunAs(second, [] { return LogIn("WS2"); });
  ASSERT_EQ(refused.Wait(), 0);
  const os::Milliseconds patience = rdm::kManagerPatience;
  EXPECT_EQ(refused.Output(),
            os::Format("%d %lld\n", kRdmNoLockManager, static_cast<long long>(patience.count())));
  test::Process byHand = StartAs(second, {"lockmgr"});
  EXPECT_EQ(byHand.Wait(), rdm::kManagerCannotListen);
  EXPECT_THAT(byHand.Output(), HasSubstr("lockmgr: cannot listen in " + run +
                                         ": a lock manager is running but does not answer"));

  // Once it goes on, it serves both users' programs, and nothing that either counted is lost.
  manager.Signal(SIGCONT);
  CountBeside(early, second, go);
  EXPECT_EQ(MostListeners(watch), 1);
  manager.Signal(SIGTERM);
  EXPECT_EQ(manager.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(name));
}

// The device and inode that a name holds, or nothing.
std::optional<std::pair<dev_t, ino_t>> FileAt(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) return std::nullopt;
  return std::pair(status.st_dev, status.st_ino);
}

// However a successor came to have the name while the first lived, the first's end leaves it.
TEST_F(SharedInstallTest, ALockManagerThatEndsLeavesTheNameOfItsSuccessor) {
  Users users(Name("next"));
  ASSERT_TRUE(users.made());
  const std::string first = Name("m");
  const std::string second = Name("n");
  ASSERT_TRUE(users.Add(first, Users::Member::kPrimarily));
  ASSERT_TRUE(users.Add(second, Users::Member::kPrimarily));
  ASSERT_NE(Install(0, 0777, first), 0);
  ASSERT_TRUE(test::WaitUntil([] { return !ManagerAnswers(); }));

  const std::string name = os::RunDirectory() + "/locks-lockmgr";
  test::Process ending = StartAs(first, {"lockmgr"});
  ASSERT_TRUE(Listens(ending)) << ending.Output();
  // As one does who clears the run directory by hand.
  ASSERT_EQ(::unlink(name.c_str()), 0);
  test::Process successor = StartAs(second, {"lockmgr"});
  ASSERT_TRUE(Listens(successor)) << successor.Output();
  const auto successors = FileAt(name);
  const std::string go = root.path() + "/go";
  test::Process early = RunAs(first, [&] { return Count("COUNT1", go); });
  ASSERT_EQ(LoginOf(early), "login 0");

  ending.Signal(SIGTERM);
  EXPECT_EQ(ending.Wait(), 0);
  EXPECT_EQ(FileAt(name), successors);
  test::Process watch = WatchListeners(name);
  CountBeside(early, second, go);
  EXPECT_EQ(MostListeners(watch), 1);

  successor.Signal(SIGTERM);
  EXPECT_EQ(successor.Wait(), 0);
  EXPECT_FALSE(FileAt(name));
  test::StopLockManager();
}

}  // namespace
}  // namespace tarnel
