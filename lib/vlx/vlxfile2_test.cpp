/*
 * Checks copying, whole writes and the counter file against busy, failing and missing files. A
 * clock under the tests' control counts the pauses, so waits of minutes can be checked by their
 * sum. The last test runs real processes against one counter, because only they show that its lock
 * holds between programs.
 */
#include "lib/vlx/vlxfile2.h"

#include <sys/stat.h>

#include <cstdio>
#include <numeric>

#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr std::string_view kSource = "C:\\SOURCE";
constexpr std::string_view kTarget = "C:\\TARGET";
constexpr std::string_view kCounter = "C:\\TARNEL\\UNIQUE.DAT";

// Keeps one file open in `holder` to play the other program that makes it busy. It stays busy
// until the holder is closed, which a test can do from within a pause.
class SharedFileTest : public test::SandboxTest {
 protected:
  void Hold(std::string_view path) {
    ASSERT_EQ(holder.Open(path, os::Access::kWrite, os::Share::kExclusive,
                          os::Disposition::kOpenOrCreate),
              os::Error::kNone);
  }

  os::File holder;
  CopyOutcome outcome;
};

TEST_F(SharedFileTest, CopiesOverALongerTargetAndSkipsAnUnchangedOne) {
  // Exactly two pieces of the copy loop, so the end is found only by a third, empty read. The
  // extra bytes in the target must be cut off.
  std::string content(2 * 32768, '\0');
  std::iota(content.begin(), content.end(), '\0');
  test::PutFile(kSource, content);
  test::PutFile(kTarget, content + "longer");

  // The order matters: the first copy gives the target the source's size and time, the second
  // therefore finds nothing to do, and the third copies all the same.
  for (const auto& [mode, copied] : {std::pair{CopyMode::kIfChanged, true},
                                     {CopyMode::kIfChanged, false},
                                     {CopyMode::kForce, true}}) {
    EXPECT_EQ(VlxCopyFile(kTarget, kSource, mode, &outcome), kOk);
    EXPECT_EQ(outcome.copied, copied);
    EXPECT_TRUE(test::GetFile(kTarget) == content);
  }
}

// A copy is made for the users who may write its directory, not for those of the source.
TEST_F(SharedFileTest, ACopyKeepsTheRightsOfItsTargetAndOnlyTheReadOnlinessOfItsSource) {
  const auto modeOf = [](std::string_view path) {
    struct stat status {};
    EXPECT_EQ(::stat(os::NativePath(path).c_str(), &status), 0);
    // Drops the file type, which st_mode holds as well.
    return status.st_mode & ALLPERMS;
  };
  const auto setMode = [](std::string_view path, mode_t mode) {
    ASSERT_EQ(::chmod(os::NativePath(path).c_str(), mode), 0);
  };
  const test::ScopedUmask umask(022);
  test::PutFile(kSource, "content");
  setMode(kSource, 0600);
  setMode("C:\\", 0775);
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kOk);
  // The new file follows its directory, 0775 without the execute bits, and neither the source's
  // 0600 nor the umask, which would take away the group's write right.
  EXPECT_EQ(modeOf(kTarget), 0664U);

  setMode(kTarget, 0640);
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kOk);
  EXPECT_EQ(modeOf(kTarget), 0640U);

  setMode(kSource, 0444);
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kOk);
  // The source has no write right, so the target's 0640 loses its own and becomes 0440; the
  // source's read right for others is not taken over.
  EXPECT_EQ(modeOf(kTarget), 0440U);
}

TEST_F(SharedFileTest, CopyWaitsOnlyForABusySource) {
  // A missing source is found out by its status, before the first attempt to open it.
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kErrFileNotFound);
  EXPECT_EQ(clock.sleeps, 0);

  Hold(kSource);
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kErrSharingViolation);
  EXPECT_EQ(clock.slept, 100 * 2s);
  // No empty target is left behind, because the source is opened first.
  EXPECT_FALSE(os::Exists(kTarget));

  clock.onSleep = [&] {
    // The clock goes on counting from the 100 pauses of the copy above, so this is the third pause
    // of the next copy, and its fourth attempt succeeds.
    if (clock.sleeps == 103) holder.Close();
  };
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce, &outcome), kOk);
  EXPECT_EQ(outcome.busyAttempts, 3);
}

TEST_F(SharedFileTest, CopyReportsAFailedWriteOrClose) {
  test::PutFile(kSource, "content");
  // A failure that shows only when the target is closed must count as much as a failed write.
  for (const os::Operation operation : {os::Operation::kWrite, os::Operation::kClose}) {
    const test::ScopedFault fault(operation, "TARGET", os::Error::kDiskFull);
    EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce, &outcome), kErrDiskFull);
    EXPECT_FALSE(outcome.copied);
  }
}

TEST_F(SharedFileTest, WriteMakesTheContentTheWholeFile) {
  // Each content is shorter than the one before, so leftovers of the old one would show.
  for (const std::string_view content : {"created", "cut", ""}) {
    EXPECT_EQ(VlxWriteFile(kTarget, os::TextBytes(content)), kOk);
    EXPECT_EQ(test::GetFile(kTarget), content);
  }
  Hold(kTarget);
  EXPECT_EQ(VlxWriteFile(kTarget, {}), kErrSharingViolation);
}

TEST_F(SharedFileTest, CounterGivesTheNumberAsFound) {
  using enum CounterOperation;
  // 500 is passed in each case but matters only for kSet. A missing file counts as 1, so the
  // increment gives 1 and stores 2. The last case steps past the largest signed 32-bit number.
  const std::tuple<std::optional<std::string>, CounterOperation, uint32_t, std::string> cases[] = {
      {std::nullopt, kIncrement, 1, "2"},
      {std::nullopt, kRead, 1, "1"},
      {"12\0"s, kSet, 12, "500"},
      {"7 and more", kRead, 7, "7"},
      {"2147483647\0"s, kIncrement, 2147483647, "2147483648"},
  };
  for (const auto& [before, operation, found, after] : cases) {
    // Takes away the previous case's file, so that a case without content starts with none.
    os::Remove(kCounter);
    if (before) test::PutFile(kCounter, *before);
    uint32_t value = 0;
    EXPECT_EQ(VlxCounterFile(kCounter, operation, &value, 500), kOk);
    EXPECT_EQ(value, found);
    EXPECT_EQ(test::GetFile(kCounter), after + '\0');
  }
}

TEST_F(SharedFileTest, CounterGivesUpAfterThirtySeconds) {
  Hold(kCounter);
  EXPECT_EQ(VlxCounterFile(kCounter, CounterOperation::kIncrement, nullptr), kErrSharingViolation);
  // Fifteen pauses of 2 s.
  EXPECT_EQ(clock.slept, 30s);
}

TEST_F(SharedFileTest, ACounterOrSourceClosedToThisUserFailsAtOnce) {
  const test::ScopedFault fault(os::Operation::kOpen, "", os::Error::kAccessDenied);
  // First with no counter file, then below with one; a denied access is not busy, so neither is
  // waited for.
  EXPECT_EQ(VlxCounterFile(kCounter, CounterOperation::kIncrement, nullptr), kErrAccessDenied);
  test::PutFile(kCounter, "7"s + '\0');
  test::PutFile(kSource, "content");
  EXPECT_EQ(VlxCounterFile(kCounter, CounterOperation::kIncrement, nullptr), kErrAccessDenied);
  EXPECT_EQ(VlxCopyFile(kTarget, kSource, CopyMode::kForce), kErrAccessDenied);
  EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(SharedFileTest, EightProgramsStartingOnAMissingCounterGetNoNumberTwice) {
  constexpr size_t kPrograms = 8;
  constexpr size_t kDrawsEach = 100;
  std::vector<test::Process> programs;
  for (size_t i = 0; i < kPrograms; ++i) {
    programs.push_back(test::Process::Fork([] {
      const test::FakeClock hurried;
      // Holds the children back until all have been started, so that they meet at the missing
      // file.
      while (!os::Exists("C:\\GO")) {
      }
      for (size_t drawn = 0; drawn < kDrawsEach;) {
        uint32_t value = 0;
        const ResultCode code = VlxCounterFile(kCounter, CounterOperation::kIncrement, &value);
        // Under the fake clock the patience may run out quickly. No number was drawn then, so the
        // child tries again without counting it.
        if (code == kErrSharingViolation) continue;
        if (code != kOk) return 1;
        std::printf("%u\n", value);
        ++drawn;
      }
      return 0;
    }));
  }
  test::PutFile("C:\\GO", "");

  std::vector<size_t> numbers;
  for (test::Process& program : programs) {
    EXPECT_EQ(program.Wait(), 0);
    const std::string output = program.Output();
    for (const std::string_view line : os::SplitLines(output)) {
      // A line that is no number becomes 0, which is not among the expected ones.
      numbers.push_back(os::ParseNumber<size_t>(line).value_or(0));
    }
  }
  // Together the draws must give 1 to 800; a number given twice or left out breaks the comparison.
  std::vector<size_t> expected(kPrograms * kDrawsEach);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_THAT(numbers, testing::WhenSorted(expected));
}

}  // namespace
}  // namespace tarnel
