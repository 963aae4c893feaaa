#include "platform/os/profile.h"

#include <unistd.h>

#include <csignal>
#include <random>

#include "platform/os/file_system.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using ProfileTest = test::SandboxTest;

TEST_F(ProfileTest, FindsValuesWithoutRegardToCaseOrBlanks) {
  test::PutFile("C:\\WINDOWS\\App.ini",
                "Stray=1\n[ Main ]\n;Path=comment\n path = C:\\X=Y \nPath=second\nEmpty=\n"
                "Quoted=\" a \"\n[Other]\nKey=other\n");
  const Profile profile = ReadProfile("APP.INI");
  EXPECT_EQ(profile.Get("MAIN", "Path"), "C:\\X=Y");
  EXPECT_EQ(profile.Get("Main", "Quoted"), " a ");
  EXPECT_EQ(profile.Get("Main", "Empty"), "");
  EXPECT_EQ(profile.Get("Main", "Key"), std::nullopt);
  EXPECT_EQ(GetProfileString("MISSING.INI", "Main", "Path", "fallback"), "fallback");
}

TEST_F(ProfileTest, KeepsTheLinesThatItDoesNotChange) {
  Profile profile(
      "; heading\r\n[One]\r\nKEY =old\r\n; "
      "note\r\nGone=1\r\n\r\n[Two]\r\nKey=2\r\n[Three]\r\nx\r\n");
  profile.Set("one", "key", "new");
  profile.Set("one", "Added", "1");
  profile.RemoveKey("one", "gone");
  profile.RemoveSection("two");
  profile.Set("Four", "Key", "4");
  EXPECT_EQ(profile.Content(),
            "; heading\r\n[One]\r\nKEY =new\r\n; "
            "note\r\nAdded=1\r\n\r\n[Three]\r\nx\r\n\r\n[Four]\r\nKey=4\r\n");
}

TEST_F(ProfileTest, ValuesComeBackUnchangedButCannotStartALine) {
  for (const char* value : {" padded ", "\"quoted\"", "a;b,c=d", "[x]", ""}) {
    ASSERT_EQ(WriteProfileString("APP.INI", "Main", "Key", value), Error::kNone);
    EXPECT_EQ(GetProfileString("APP.INI", "Main", "Key", "missing"), value);
  }
  ASSERT_EQ(WriteProfileString("APP.INI", "Main", "Key", "a\r\nPath=evil"), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\WINDOWS\\APP.INI"), "[Main]\r\nKey=a  Path=evil\r\n");
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNotReplaced) {
  test::PutFile("C:\\WINDOWS\\APP.INI", "[Main]\r\nKey=1\r\n");
  const test::ScopedFault fault(Operation::kRead, "APP.INI", Error::kHardIo);
  EXPECT_EQ(WriteProfileString("APP.INI", "Main", "Other", "2"), Error::kHardIo);
  EXPECT_EQ(test::GetFile("C:\\WINDOWS\\APP.INI"), "[Main]\r\nKey=1\r\n");
}

// The change stands or falls with something else, which nobody may come between.
TEST_F(ProfileTest, APreparedChangeTakesEffectWhenPlacedAndKeepsTheOtherWritersWaiting) {
  test::PutFile("C:\\WINDOWS\\APP.INI", "[Main]\r\nKey=1\r\n");
  const auto set = [](std::string_view value) {
    return [value](Profile& profile) { profile.Set("Main", "Key", value); };
  };
  {
    ProfileChange dropped;
    ASSERT_EQ(dropped.Prepare("APP.INI", set("2")), Error::kNone);
  }
  EXPECT_EQ(GetProfileString("APP.INI", "Main", "Key"), "1");

  ProfileChange change;
  ASSERT_EQ(change.Prepare("APP.INI", set("3")), Error::kNone);
  EXPECT_EQ(GetProfileString("APP.INI", "Main", "Key"), "1");
  EXPECT_EQ(WriteProfileString("APP.INI", "Main", "Other", "4"), Error::kSharingViolation);
  EXPECT_EQ(change.Place(), Error::kNone);
  EXPECT_EQ(WriteProfileString("APP.INI", "Main", "Other", "4"), Error::kNone);
  EXPECT_EQ(test::GetFile("C:\\WINDOWS\\APP.INI"), "[Main]\r\nKey=3\r\nOther=4\r\n");
  EXPECT_THAT(test::FindFiles("C:\\WINDOWS\\*.*", kFindHidden), testing::ElementsAre("APP.INI"));
}

// Whether there is anything to change is known only once the turn is taken.
TEST_F(ProfileTest, AChangeThatChangesNothingWritesNothingAndKeepsNobodyWaiting) {
  ProfileChange change;
  ASSERT_EQ(change.Prepare("APP.INI", [](Profile& profile) { profile.RemoveSection("Main"); }),
            Error::kNone);
  EXPECT_EQ(WriteProfileString("OTHER.INI", "Main", "Key", "1"), Error::kNone);
  EXPECT_EQ(change.Place(), Error::kNone);
  EXPECT_FALSE(Exists("C:\\WINDOWS\\APP.INI"));
}

TEST_F(ProfileTest, ProgramsThatWriteAtOnceLoseNothing) {
  constexpr size_t kWriters = 6;
  constexpr size_t kKeysEach = 15;
  std::vector<test::Process> writers;
  for (size_t writer = 0; writer < kWriters; ++writer) {
    writers.push_back(test::Process::Fork([writer] {
      for (size_t key = 0; key < kKeysEach; ++key) {
        if (WriteProfileString("APP.INI", "Main", Format("%zu-%zu", writer, key), "1") !=
            Error::kNone)
          return 1;
      }
      return 0;
    }));
  }
  for (test::Process& writer : writers) EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(ReadProfile("APP.INI").Keys("Main").size(), kWriters * kKeysEach);
}

// A writer that is stopped while it holds its turn, as under a debugger.
test::Process StoppedWriter() {
  test::Process stopped = test::Process::Fork([] {
    const Error error = UpdateProfile("APP.INI", [](Profile& profile) {
      profile.Set("Main", "Stopped", "1");
      ::raise(SIGSTOP);
    });
    return error == Error::kNone ? 0 : 1;
  });
  EXPECT_TRUE(test::WaitUntil([&] {
    const std::string state = test::GetFile(Format("/proc/%d/stat", stopped.pid()));
    return state.find(") T ") != std::string::npos;
  }));
  return stopped;
}

TEST_F(ProfileTest, AWriterThatIsStoppedKeepsTheOthersWaitingOnlySoLong) {
  test::Process stopped = StoppedWriter();
  test::Process other = test::Process::Fork([] {
    const test::FakeClock instant;
    const Error error = WriteProfileString("APP.INI", "Main", "Other", "1");
    return error == Error::kSharingViolation && instant.slept == std::chrono::seconds(10) ? 0 : 1;
  });
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(ReadProfile("APP.INI").Keys("Main"), std::vector<std::string>{});

  stopped.Signal(SIGCONT);
  EXPECT_EQ(stopped.Wait(), 0);
  EXPECT_EQ(WriteProfileString("APP.INI", "Main", "Other", "1"), Error::kNone);
  EXPECT_EQ(ReadProfile("APP.INI").Keys("Main"), (std::vector<std::string>{"Stopped", "Other"}));
}

// What the writers leave beside the file, but for the file itself.
std::vector<std::string> LeftBeside() {
  std::vector<std::string> names = test::FindFiles("C:\\WINDOWS\\*.*", kFindHidden);
  std::erase(names, "APP.INI");
  return names;
}

// A hidden file is left over once nobody holds it and nobody has changed it for an hour, whatever
// its program's number says. That live programs lose nothing to the sweep, in this PID namespace or
// another, is shown beside ReplaceFile's tests, on the real clock.
TEST_F(ProfileTest, WhatAKilledWriterLeftGoesAtTheFirstReplacementAnHourLater) {
  constexpr int kRounds = 40;
  std::minstd_rand random(testing::UnitTest::GetInstance()->random_seed());
  int leftOver = 0;
  for (int round = 0; round < kRounds; ++round) {
    clock.slept = {};
    test::Process victim = test::Process::Fork([] {
      for (int value = 0;; ++value) {
        if (WriteProfileString("APP.INI", "Main", "Killed", std::to_string(value)) !=
            Error::kNone) {
          return 1;
        }
        if (value == 0 && ::write(STDOUT_FILENO, "+", 1) < 0) return 2;
      }
    });
    ASSERT_TRUE(test::WaitUntil([&] { return !victim.Output().empty(); }));
    ::usleep(random() % 20000);
    victim.Signal(SIGKILL);
    EXPECT_EQ(victim.Wait(), 128 + SIGKILL);
    const std::vector<std::string> left = LeftBeside();
    leftOver += !left.empty();

    ASSERT_EQ(WriteProfileString("APP.INI", "Main", "Round", std::to_string(round)), Error::kNone);
    EXPECT_EQ(LeftBeside(), left) << "round " << round;
    clock.slept += std::chrono::hours(1);
    ASSERT_EQ(WriteProfileString("APP.INI", "Main", "Round", Format("%d, an hour later", round)),
              Error::kNone);
    EXPECT_THAT(LeftBeside(), testing::IsEmpty()) << "round " << round;
  }
  EXPECT_GT(leftOver, 0) << "of " << kRounds;
  EXPECT_EQ(ReadProfile("APP.INI").Keys("Main").size(), 2u);
}

}  // namespace
}  // namespace tarnel::os
