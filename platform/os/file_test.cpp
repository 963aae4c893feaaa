/*
 * Checks how opens of one file share or refuse it, within a process and between processes, and
 * what File does with creation, naming, position and access. Sharing is compared with a small
 * model, Mode, which says what one holder admits. The tests for races fork a child that changes
 * the file's name in a loop while the parent opens it, and look for a state that a hold should
 * make impossible. Holds end with their File objects, so the scopes in these tests decide who
 * holds what at each check.
 */
#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel::os {
namespace {

using FileTest = test::SandboxTest;

constexpr std::string_view kPath = "C:\\TARNEL\\SHARED.DAT";

struct Mode {
  Access access;
  Share share;

  // One direction only: what this holder lets another do. With kDenyWrite a kReadWrite open is
  // refused, since it writes too, and kExclusive admits nobody. The test asks in both directions,
  // because a newcomer may also deny what the present holder does.
  bool Admits(Mode other) const {
    return share == Share::kDenyNone ||
           (share == Share::kDenyWrite && other.access == Access::kRead);
  }
};

// Three kinds of access times three sharing modes give nine modes, so the test below tries 81
// pairs for each disposition.
std::vector<Mode> AllModes() {
  std::vector<Mode> modes;
  for (const Access access : {Access::kRead, Access::kWrite, Access::kReadWrite}) {
    for (const Share share : {Share::kDenyNone, Share::kDenyWrite, Share::kExclusive}) {
      modes.push_back({access, share});
    }
  }
  return modes;
}

TEST_F(FileTest, TwoOpensShareAFileOnlyWhenEachAdmitsTheOther) {
  // The first round creates the file for every holder; the others open it and empty it.
  for (const Disposition how :
       {Disposition::kCreateNew, Disposition::kOpenExisting, Disposition::kCreateAlways}) {
    for (const Mode first : AllModes()) {
      // The result is ignored because the first time there may be no file. The previous holder
      // went out of scope with its round, so nothing else blocks the removal.
      if (how == Disposition::kCreateNew) Remove(kPath);
      File holder;
      ASSERT_EQ(holder.Open(kPath, first.access, first.share, how), Error::kNone);
      for (const Mode second : AllModes()) {
        // The temporary File closes at the end of the statement, so its hold does not reach the
        // next pair.
        EXPECT_EQ(
            File().Open(kPath, second.access, second.share),
            first.Admits(second) && second.Admits(first) ? Error::kNone : Error::kSharingViolation)
            << testing::PrintToString(
                   std::tuple(how, first.access, first.share, second.access, second.share));
      }
    }
  }
}

TEST_F(FileTest, AnotherProcessesHoldProtectsTheFileAndEndsWithIt) {
  test::PutFile(kPath, "content");
  test::Process holder = test::Process::Fork([] {
    File file;
    if (file.Open(kPath, Access::kRead, Share::kDenyWrite) != Error::kNone) return 1;
    std::puts("holding");
    // The child never gets to flush at its exit, so without this the line would stay in its buffer
    // and the parent would wait in vain.
    std::fflush(stdout);
    return ::pause();
  });
  // The output proves that the hold is taken; opening earlier would be a race.
  ASSERT_TRUE(test::WaitUntil([&] { return !holder.Output().empty(); }));

  EXPECT_EQ(File().Open(kPath, Access::kRead, Share::kDenyWrite), Error::kNone);
  EXPECT_EQ(File().Open(kPath, Access::kWrite, Share::kDenyNone), Error::kSharingViolation);
  // The refusal must come before the emptying; the content is checked below.
  EXPECT_EQ(File().Open(kPath, Access::kWrite, Share::kDenyNone, Disposition::kCreateAlways),
            Error::kSharingViolation);
  EXPECT_EQ(Remove(kPath), Error::kSharingViolation);
  EXPECT_EQ(Rename(kPath, "C:\\OTHER"), Error::kSharingViolation);
  EXPECT_EQ(ReplaceFile(kPath, TextBytes("new")), Error::kSharingViolation);
  EXPECT_EQ(test::GetFile(kPath), "content");

  // SIGKILL runs no destructor, so the hold can end only with the process itself.
  holder.Signal(SIGKILL);
  // The signal takes effect at some later moment, so the removal has to wait for the end of the
  // process.
  holder.Wait();
  EXPECT_EQ(Remove(kPath), Error::kNone);
}

TEST_F(FileTest, AReaderNeverMeetsAFileBetweenItsCreationAndItsContent) {
  test::Process writer = test::Process::Fork([] {
    for (int round = 0; round < 2000; ++round) {
      File file;
      if (file.Open(kPath, Access::kWrite, Share::kExclusive, Disposition::kCreateNew) !=
          Error::kNone)
        return 1;
      file.Write(TextBytes("x"));
      file.Close();
      // The reader's hold may be in the way for a moment. Any other failure ends the loop and
      // shows up as a failed kCreateNew in the next round.
      while (Remove(kPath) == Error::kSharingViolation) {
      }
    }
    return 0;
  });
  while (writer.IsRunning()) {
    File file;
    // Missing or held by the writer just now: both are expected, so it tries again.
    if (file.Open(kPath, Access::kRead, Share::kDenyWrite) != Error::kNone) continue;
    // A length of 0 would mean that the reader got the file after its creation and before the
    // writer's hold.
    ASSERT_EQ(file.LengthAtOpen(), 1U);
    // While the reader holds the file nobody can remove it, so a missing name would mean an open
    // of a file that was already gone.
    ASSERT_TRUE(Exists(kPath));
  }
  EXPECT_EQ(writer.Wait(), 0);
}

TEST_F(FileTest, AWriterNeverGetsAFileThatWasRenamedUnderIt) {
  test::PutFile(kPath, "content");
  test::Process renamer = test::Process::Fork([] {
    for (int round = 0; round < 20000; ++round) {
      // Either rename may fail while the parent holds the file. If the way back fails, the file
      // waits under the other name and the next round brings it home.
      Rename(kPath, "C:\\OTHER");
      Rename("C:\\OTHER", kPath);
    }
    return 0;
  });
  while (renamer.IsRunning()) {
    File file;
    if (file.Open(kPath, Access::kWrite, Share::kDenyNone) != Error::kNone) continue;
    // The hold blocks renames, so the name must still be there; otherwise the open took hold of a
    // file that had moved on.
    ASSERT_TRUE(Exists(kPath));
  }
}

TEST_F(FileTest, OpensARemovedFileThroughItsDescriptor) {
  test::PutFile(kPath, "content");
  // A plain open takes no hold, so the removal below is not refused.
  const Descriptor kept(::open(NativePath(kPath).c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(Remove(kPath), Error::kNone);
  std::string content;
  // No directory names the file any more; the path leads to it through the descriptor alone.
  EXPECT_EQ(ReadFile("/dev/fd/" + std::to_string(kept.get()), content), Error::kNone);
  EXPECT_EQ(content, "content");
}

TEST_F(FileTest, NamesWhyAnOpenFailedAndLeavesNothingBehind) {
  test::PutFile(kPath, "content");
  // Opening a pipe for reading would normally wait for a writer; the table expects an immediate
  // kAccessDenied.
  ASSERT_EQ(::mkfifo(NativePath("C:\\PIPE").c_str(), DEFFILEMODE), 0);
  const std::tuple<std::string_view, Disposition, Error> cases[] = {
      {"C:\\TARNEL\\MISSING", Disposition::kOpenExisting, Error::kFileNotFound},
      {"C:\\MISSING\\FILE", Disposition::kOpenExisting, Error::kPathNotFound},
      {"Q:\\FILE", Disposition::kOpenOrCreate, Error::kPathNotFound},
      {"c:\\tarnel\\shared.dat", Disposition::kCreateNew, Error::kFileExists},
      {"C:\\TARNEL", Disposition::kOpenExisting, Error::kAccessDenied},
      {"C:\\PIPE", Disposition::kOpenExisting, Error::kAccessDenied},
  };
  for (const auto& [path, how, error] : cases) {
    File file;
    EXPECT_EQ(file.Open(path, Access::kRead, Share::kDenyNone, how), error) << path;
    // A failed open leaves the object closed, so the write finds no file.
    EXPECT_EQ(file.Write(TextBytes("x")), Error::kInvalidHandle);
  }
  EXPECT_THAT(test::FindFiles("C:\\TARNEL\\*.*", kFindHidden), testing::ElementsAre("SHARED.DAT"));
}

// Until it takes its name, nobody meets the new file, and the file of the name keeps its content;
// then the name has the new file whole, unless somebody held the old one.
TEST_F(FileTest, AnUnnamedFileTakesItsNameWholeInPlaceOfAFileThatNobodyHolds) {
  const auto unnamed = [](std::string_view path, File& file) {
    ASSERT_EQ(file.Open(path, Access::kReadWrite, Share::kExclusive, Disposition::kCreateUnnamed),
              Error::kNone);
    ASSERT_EQ(file.Write(TextBytes("new")), Error::kNone);
  };
  const auto files = [] { return test::FindFiles("C:\\TARNEL\\*.*", kFindHidden); };

  File fresh;
  unnamed("C:\\TARNEL\\FRESH.DAT", fresh);
  EXPECT_FALSE(Exists("C:\\TARNEL\\FRESH.DAT"));
  ASSERT_EQ(fresh.TakeName(), Error::kNone);
  // The name can be taken once; after that the file no longer counts as unnamed.
  EXPECT_EQ(fresh.TakeName(), Error::kInvalidHandle);
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\FRESH.DAT"), "new");
  File other;
  // The exclusive hold from the open lasts through the naming, until Close.
  EXPECT_EQ(other.Open("C:\\TARNEL\\FRESH.DAT", Access::kRead, Share::kDenyNone),
            Error::kSharingViolation);
  fresh.Close();

  test::PutFile(kPath, "old");
  {
    // Returned from a lambda, so the hold has to survive a move of the File. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    const File holder = [] {
      File file;
      EXPECT_EQ(file.Open(kPath, Access::kRead, Share::kDenyWrite), Error::kNone);
      return file;
    }();
    File refused;
    unnamed("c:\\tarnel\\shared.dat", refused);
    // `refused` is then destroyed unnamed, which must remove its hidden file, as the listing below
    // confirms.
    EXPECT_EQ(refused.TakeName(), Error::kSharingViolation);
  }
  EXPECT_EQ(test::GetFile(kPath), "old");
  EXPECT_THAT(files(), testing::ElementsAre("FRESH.DAT", "SHARED.DAT"));

  File replacing;
  // Asked for in lower case, but the file comes out under the spelling that the name had before.
  unnamed("c:\\tarnel\\shared.dat", replacing);
  EXPECT_EQ(test::GetFile(kPath), "old");
  ASSERT_EQ(replacing.TakeName(), Error::kNone);
  EXPECT_EQ(test::GetFile(kPath), "new");
  replacing.Close();
  EXPECT_THAT(files(), testing::ElementsAre("FRESH.DAT", "SHARED.DAT"));
}

TEST_F(FileTest, ReadsAndWritesAtItsPositionWithinItsAccess) {
  test::PutFile(kPath, "0123456789");
  File file;
  ASSERT_EQ(file.Open(kPath, Access::kReadWrite, Share::kExclusive, Disposition::kOpenOrCreate),
            Error::kNone);
  // Writing "ab" at 2 gives 01ab456789 and leaves the position at 4. Cut to 7 bytes, the file has
  // three left from there, too few for the four bytes of `word`.
  file.Seek(2);
  EXPECT_EQ(file.Write(TextBytes("ab")), Error::kNone);
  EXPECT_EQ(file.SetLength(7), Error::kNone);
  uint32_t word = 0;
  EXPECT_EQ(file.ReadExactly(WritableBytesOf(word)), Error::kEndOfFile);
  EXPECT_EQ(test::GetFile(kPath), "01ab456");

  // Opening again closes the file first; its own exclusive hold would otherwise refuse it.
  ASSERT_EQ(file.Open(kPath, Access::kRead, Share::kExclusive), Error::kNone);
  EXPECT_EQ(file.Write(TextBytes("x")), Error::kAccessDenied);
  ASSERT_EQ(file.Open(kPath, Access::kWrite, Share::kDenyNone, Disposition::kCreateAlways),
            Error::kNone);
  EXPECT_EQ(test::GetFile(kPath), "");
}

}  // namespace
}  // namespace tarnel::os
