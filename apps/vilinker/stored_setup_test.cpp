// Each change of what is stored is whole or not at all, whichever step fails.

#include "apps/vilinker/stored_setup.h"

#include "apps/vilinker/linker_fixture.h"
#include "platform/os/fault.h"
#include "platform/os/path.h"
#include "platform/rdm/faults.h"

namespace tarnel::vilinker {
namespace {

using release::ReleaseSetup;
using testing::Each;
using testing::ElementsAre;

// Fails the n-th engine call from its start on, whatever it is, and counts them all.
class NthEngineCallFails : public RdmInterceptor {
 public:
  explicit NthEngineCallFails(int n) : n_(n) {}

  RdmStatus Intercept(RdmCall /*call*/, const std::function<RdmStatus()>& engine) override {
    return ++calls == n_ ? kRdmIoError : engine();
  }

  int calls = 0;

 private:
  int n_;
};

// While it lives, another program writes an INI file whenever a box is up, and keeps what each
// write answered.
class WriterBehindTheBoxes {
 public:
  explicit WriterBehindTheBoxes(std::string file) : file_(std::move(file)) {
    recorder_ = os::SetMessageBoxHandler([this](const os::MessageBox& box) {
      answers.push_back(os::WriteProfileString(file_, "Other", "Key", "1"));
      return recorder_(box);
    });
  }
  WriterBehindTheBoxes(const WriterBehindTheBoxes&) = delete;
  WriterBehindTheBoxes& operator=(const WriterBehindTheBoxes&) = delete;
  ~WriterBehindTheBoxes() { os::SetMessageBoxHandler(std::move(recorder_)); }

  std::vector<os::Error> answers;

 private:
  std::string file_;
  os::MessageBoxHandler recorder_;
};

class StoredSetupTest : public LinkerTest {
 protected:
  struct State {
    bool operator==(const State&) const = default;

    std::optional<ReleaseSetup> setup;
    std::string ini;
  };

  StoredSetupTest() {
    session.classIni = classIni;
    EXPECT_EQ(session.RSetup1.OpenDocClass(test::kDatabaseDirectory, "LINKER", docClass.id), kOk);
  }

  State Now() { return {Stored(), test::GetFile(classIni)}; }

  void Restore(const State& state) {
    ASSERT_EQ(state.setup ? records.Save(*state.setup) : records.Delete(), kOk);
    test::PutFile(classIni, state.ini);
  }

  // Runs `change` from `before`, once with each of its engine calls failing in turn and once with
  // each step on the class's INI file failing. What is stored must then be as before, the failure
  // shown and the outcome `failed`; or, where only the INI file's last step failed, its records
  // alone new. Unhindered, it answers `done`, and leaves what it stored.
  void ExpectWholeOrNothing(const State& before, const std::function<ResultCode()>& change,
                            HostCode failed, HostCode done) {
    const HostCode start = session.outcome;
    const auto run = [&] {
      Restore(before);
      session.outcome = start;
      return change();
    };
    // Nothing of a failed change keeps the INI files beside the class's waiting behind its box.
    WriterBehindTheBoxes writer(os::JoinPath(LastDirectoryTrim(classIni), "OTHER.INI"));
    ASSERT_EQ(run(), kOk);
    const State after = Now();
    ASSERT_NE(after, before);
    EXPECT_EQ(session.outcome, done);
    EXPECT_TRUE(boxes.shown.empty());

    for (int n = 1;; ++n) {
      SCOPED_TRACE(n);
      Restore(before);
      session.outcome = start;
      std::optional<NthEngineCallFails> faults(n);
      const ResultCode result = change();
      const bool reached = faults->calls >= n;
      faults.reset();
      if (!reached) break;
      EXPECT_NE(result, kOk);
      EXPECT_EQ(session.outcome, failed);
      EXPECT_EQ(boxes.TakeTexts().size(), 1U);
      EXPECT_TRUE(Now() == before);
    }

    const std::string iniName(os::FileName(classIni));
    for (const os::Operation operation :
         {os::Operation::kOpen, os::Operation::kRead, os::Operation::kWrite, os::Operation::kSync,
          os::Operation::kClose, os::Operation::kRename}) {
      SCOPED_TRACE(static_cast<int>(operation));
      const bool last = operation == os::Operation::kRename;
      {
        const test::ScopedFault fault(operation, iniName, os::Error::kDiskFull);
        EXPECT_EQ(run(), kEnded);
      }
      EXPECT_EQ(session.outcome, failed);
      EXPECT_THAT(boxes.TakeTexts(), ElementsAre(last ? kIniNotReplaced : kIniProblem));
      EXPECT_TRUE(Now() == (last ? State{after.setup, before.ini} : before));
    }
    ASSERT_EQ(run(), kOk);
    EXPECT_TRUE(Now() == after);
    EXPECT_FALSE(writer.answers.empty());
    EXPECT_THAT(writer.answers, Each(os::Error::kNone));
  }

  Session session;
  const release::Item gone{docClass.id, "Gone"};  // No index field has that id.
};

TEST_F(StoredSetupTest, AStoreIsWholeOrNotAtAllAndOnlyAWholeOneCountsAsSaved) {
  WriteLogonDefaults(classIni, {"MAIN", "admin"});
  const release::LinkedClass binder{{20, "Binder; 100%, old"}, {{{8, "Year, fiscal"}, vendor}}};
  const ReleaseSetup setup{.server = "MAIN", .documents = invoice, .autoFolder = true};
  session.outcome = HOSTCODE_NOT_ADDED;
  ExpectWholeOrNothing(
      Now(),
      [&] {
        return ReleaseSetupStore(session, setup, {invoice, binder});
      },
      HOSTCODE_NOT_ADDED, HOSTCODE_SAVED);
  EXPECT_TRUE(StoredLevels() == FolderLevels({invoice, binder}));

  // A store that drops the levels, over one that has them.
  const State stored = Now();
  session.outcome = HOSTCODE_EXISTING;
  ExpectWholeOrNothing(
      stored, [&] { return ReleaseSetupStore(session, {.documents = invoice}, {}); },
      HOSTCODE_EXISTING, HOSTCODE_EXISTING);
}

TEST_F(StoredSetupTest, ADeletionIsWholeOrNotAtAll) {
  ASSERT_EQ(records.Save({.documents = invoice, .autoFolder = true}), kOk);
  ASSERT_EQ(WriteFolderLevels(classIni, {invoice}), kOk);
  ExpectWholeOrNothing(
      Now(), [&] { return ReleaseSetupDelete(session); }, HOSTCODE_DELETE_FAILED, HOSTCODE_DELETED);
}

// The reads that tell whether what is left is complete come before the commit.
TEST_F(StoredSetupTest, AnObsoleteDeletionIsWholeOrNotAtAll) {
  release::LinkedClass stale = invoice;
  stale.links.push_back({{2, "Two"}, gone});
  ASSERT_EQ(records.Save({.documents = stale, .autoFolder = true}), kOk);
  ASSERT_EQ(WriteFolderLevels(classIni, {stale, {{20, "Binder"}, {{{8, "Year"}, vendor}}}}), kOk);
  bool complete = false;
  ExpectWholeOrNothing(
      Now(), [&] { return ObsoleteLinksDelete(session, complete); },
      HOSTCODE_OBSOLETE_DELETE_FAILED, HOSTCODE_OBSOLETE_DELETED);
  EXPECT_TRUE(complete);
  EXPECT_THAT(Stored().value().documents.links,
              ElementsAre(release::FieldLink{{1, "One"}, {vendor.id}}));
}

}  // namespace
}  // namespace tarnel::vilinker
