// Each change of what is stored is whole or not at all, whichever step fails.

#include "apps/vilinker/stored_setup.h"

#include <unistd.h>

#include <csignal>

#include "apps/vilinker/linker_fixture.h"
#include "platform/os/fault.h"
#include "platform/os/path.h"
#include "platform/rdm/faults.h"
#include "tests/support/process.h"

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

  // Another program that makes `change` on the class, and is held up as it is about to rename the
  // class's new INI file into place, its last step, until it is sent kGoOn.
  test::Process HeldBeforeTheRename(const std::function<ResultCode(Session&)>& change) {
    test::Process other = test::Process::Fork([&] {
      sigset_t goOn;
      sigemptyset(&goOn);
      sigaddset(&goOn, kGoOn);
      sigprocmask(SIG_BLOCK, &goOn, nullptr);
      const test::ScopedFault hold([&](os::Operation operation, std::string_view path) {
        if (operation == os::Operation::kRename && path == classIni &&
            ::write(STDOUT_FILENO, "+", 1) == 1) {
          const timespec patience{.tv_sec = test::kPatience.count()};
          sigtimedwait(&goOn, nullptr, &patience);
        }
        return os::Error::kNone;
      });
      Session own;
      own.classIni = classIni;
      if (own.RSetup1.OpenDocClass(test::kDatabaseDirectory, "OTHER", docClass.id) != kOk) return 1;
      return change(own) == kOk ? 0 : 1;
    });
    EXPECT_TRUE(test::WaitUntil([&] { return !other.Output().empty(); }));
    return other;
  }

  static constexpr int kGoOn = SIGUSR1;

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

// Another program's change of the class has committed its records and is about to put its INI
// file in place when this one's change begins, as when the administration program starts an
// obsolete deletion while an administrator presses OK. Whatever the order, what this change does
// to the INI file, and what it judges by it, starts from what the other put there.
TEST_F(StoredSetupTest, AChangeBesideAnotherThatPutsItsIniFileInPlaceStartsFromWhatThatPutThere) {
  const release::FieldLink one = invoice.links[0];
  const release::FieldLink two{{2, "Two"}, gone};
  const release::FieldLink year{{8, "Year"}, vendor};
  const release::Item binder{20, "Binder"};
  const release::LinkedClass stale{invoice.indexClass, {one, two}};
  using Change = std::function<ResultCode(Session&)>;
  const auto store = [&](FolderLevels levels) -> Change {
    return [&, levels](Session& any) {
      return ReleaseSetupStore(any, {.documents = stale, .autoFolder = true}, levels);
    };
  };
  const Change obsoleteDeletion = [](Session& any) {
    bool complete = false;
    return ObsoleteLinksDelete(any, complete);
  };
  const auto storedAs = [&](std::vector<release::FieldLink> links) {
    for (release::FieldLink& link : links) link.indexField.name.clear();
    return ReleaseSetup{.documents = {invoice.indexClass, links}, .autoFolder = true};
  };
  const struct {
    const char* name;
    Change other;
    Change change;
    FolderLevels before;
    std::optional<ReleaseSetup> setup;  // What is stored in the end.
    FolderLevels levels;
    HostCode answer;
  } kCases[] = {
      {"-I beside a store",
       store({stale, {binder, {year, two}}}),
       obsoleteDeletion,
       {stale},
       storedAs({one}),
       {invoice, {binder, {year}}},
       HOSTCODE_OBSOLETE_DELETED},
      {"-I beside a store of a level linked only to the field that is gone",
       store({invoice, {binder, {two}}}),
       obsoleteDeletion,
       {stale},
       storedAs({one}),
       {invoice, {binder}},
       HOSTCODE_OBSOLETE_DELETE_FAILED},
      {"-I beside -DELETE",
       ReleaseSetupDelete,
       obsoleteDeletion,
       {stale},
       std::nullopt,
       {},
       HOSTCODE_OBSOLETE_DELETED},
      {"-DELETE beside a store, over a file without levels",
       store({invoice}),
       ReleaseSetupDelete,
       {},
       std::nullopt,
       {},
       HOSTCODE_DELETED},
      {"a store beside -I",
       obsoleteDeletion,
       store({stale}),
       {stale},
       storedAs({one, two}),
       {stale},
       HOSTCODE_EXISTING},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.name);
    ASSERT_EQ(records.Save({.documents = stale, .autoFolder = true}), kOk);
    ASSERT_EQ(WriteFolderLevels(classIni, each.before), kOk);
    session.outcome = HOSTCODE_EXISTING;
    test::Process other = HeldBeforeTheRename(each.other);

    // The other program goes on once this one waits for its turn on the INI files.
    std::optional<int> otherCode;
    const auto goOn = [&] {
      if (otherCode) return;
      other.Signal(kGoOn);
      otherCode = other.Wait();
    };
    clock.onSleep = goOn;
    EXPECT_EQ(each.change(session), kOk);
    clock.onSleep = nullptr;
    EXPECT_TRUE(otherCode) << "did not wait for the other's turn";
    goOn();
    EXPECT_EQ(otherCode, 0);
    EXPECT_EQ(session.outcome, each.answer);
    EXPECT_TRUE(Stored() == each.setup);
    EXPECT_TRUE(StoredLevels() == each.levels);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tarnel::vilinker
