/*
 * Drives ZEPHRSetup against a library description and a capture database that the support fixtures
 * set up. LibraryTest rewrites the description between calls and checks logons, lists and the
 * refusal of damaged lines. StoredSetupTest opens a document class in its constructor, then saves,
 * loads and deletes a setup, looks at the raw records behind it and makes engine calls fail on
 * purpose.
 */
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
    // ListClasses is the probe for being logged on. The rows share one control, so a refused row
    // after a good one shows that a failed Logon also ends the logon before it.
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
  // Comma, semicolon and percent sign are part of these names and must come back unchanged; the
  // "%2C" in the answer is plain text, not a comma.
  ASSERT_EQ(control.ListKeyFields("Binder; 100%, old", keyFields), kOk);
  EXPECT_THAT(keyFields, ElementsAre(Item{8, "Year, fiscal; %2C"}, Item{9, "Shelf"}));

  int32_t id = 0;
  // The file changes while the logon stands. Ask loads the description again for a question, so
  // the new id 33 must show without another logon.
  test::Library::Replace("32 Audit", "33 Review");
  EXPECT_EQ(control.GetWorkflowID("Review", id), kOk);
  EXPECT_EQ(id, 33);
  EXPECT_EQ(control.GetWorkflowID("Audit", id), kErrNotInLibrary);
  EXPECT_EQ(control.ExtRc(), kErrNotInLibrary);
  EXPECT_THAT(control.GetErrorString(), HasSubstr("Audit"));
}

TEST_F(LibraryTest, ADamagedDescriptionIsRefusedByLineNumber) {
  const std::string tooLong = "server 1 A\nclass 1 " + std::string(81, 'x');
  // The fault lies in the second line, so blank lines and lines with # must be counted too. In
  // turn it is a class before any server, a server with the number 3, a key before any class, a
  // user without a hash, a server name used twice, an id that is no number, an unknown word and a
  // name of 81 characters.
  for (const std::string_view content : std::initializer_list<std::string_view>{
           "\nclass 1 Early", "#\nserver 3 A", "server 1 A\nkey 1 Early", "server 1 A\nuser B",
           "server 1 A\nserver 2 A", "server 1 A\nclass x B", "server 1 A\nshelf 1 B", tooLong}) {
    test::PutFile(test::Library::kFile, content);
    EXPECT_EQ(control.CreateDepot(), kErrDamagedLibrary) << content;
    EXPECT_THAT(control.GetErrorString(), HasSubstr("Line 2 "));
  }
}

// A logon checks the password against the hash of the description. A hash whose cost would hold
// the logon for minutes or hours is no valid line, while those that the usual tools make work.
TEST_F(LibraryTest, AHashThatWouldTakeTooLongToCheckIsNotValid) {
  // Loading the description checks no password, so rows at a limit cost no time and "$x" is enough
  // for a digest. Limits are tried from both sides, such as 10,000,000 rounds against 10,000,001
  // and bcrypt cost 14 against 15.
  const struct {
    const char* hash;
    bool valid;
  } cases[] = {
      // `openssl passwd -6`, and what crypt_gensalt makes up to its highest costs.
      {"$6$saltsalt$TVLlQcbpFVof5W3Yz4DTP6gRstiNuHwwTt6GLc1E5n0U0aDehy0S5knV8wiOQSpT0Y77vwPZN.Pq."
       "H91p5hVO1",
       true},
      {"$6$rounds=10000000$saltsalt$x", true},
      {"$5$rounds=0010000000$saltsalt$x", true},
      {"$2b$14$9bzls4i1cKUXy9bnz.MwKONf3rPRk6C0IP8YDwGfxj5gJWajeXYOy", true},
      {"$y$j9T$20jzGVXRXB5MRaEKdOCno/$zSlFY4i/bCY8QljgOzKEEB5mG6ssKgg17f7.tDcJ/P1", true},
      {"$y$jFT$pMPGQC9FADb2zPu7oyTvn.$x", true},  // 1 GiB.
      {"$gy$jFT$8oq5Gfm6HYrlPbZQQ6SSQ.$x", true},
      {"$7$GU..../....EeUvLE7wHDhaeMLMg2K7Y1$x", true},
      {"$sha1$5000000$abcd$x", true},
      {"$md5,rounds=2000000$abc$x", true},
      {"$md5$abc$x", true},
      {"$1$saltsalt$9xy1btjgzLYfb7hivXtC//", true},
      {"abNANd1rDfiNc", true},
      {"_zzzzabcdx", true},  // BSDi's highest count.
      {"*", true},
      // Costs above those, or that cannot be read.
      {"$6$rounds=999999999$AmHeqAioW2t2Uusf$x", false},
      {"$6$rounds=10000001$saltsalt$x", false},
      {"$5$rounds=99999999999999999999999$saltsalt$x", false},
      {"$6$rounds=$saltsalt$x", false},
      {"$6$rounds=1e9$saltsalt$x", false},
      {"$6$rounds=5000", false},
      {"$2b$15$9bzls4i1cKUXy9bnz.MwKONf3rPRk6C0IP8YDwGfxj5gJWajeXYOy", false},
      {"$2y$31$9bzls4i1cKUXy9bnz.MwKONf3rPRk6C0IP8YDwGfxj5gJWajeXYOy", false},
      {"$2a$4$9bzls4i1cKUXy9bnz.MwKONf3rPRk6C0IP8YDwGfxj5gJWajeXYOy", false},
      {"$y$jGT$pMPGQC9FADb2zPu7oyTvn.$x", false},    // 2 GiB.
      {"$y$jFT/.$pMPGQC9FADb2zPu7oyTvn.$x", false},  // 1 GiB, twice.
      {"$y$j9T5.$pMPGQC9FADb2zPu7oyTvn.$x", false},  // With a ROM.
      {"$y$jFT", false},
      {"$gy$jGT$8oq5Gfm6HYrlPbZQQ6SSQ.$x", false},
      {"$7$HU..../....EeUvLE7wHDhaeMLMg2K7Y1$x", false},
      {"$7$CU..../...", false},
      {"$sha1$5000001$abcd$x", false},
      {"$md5,rounds=2000001$abc$x", false},
  };
  for (const auto& [hash, valid] : cases) {
    test::PutFile(test::Library::kFile, std::string("server 1 A\nuser B ") + hash);
    EXPECT_EQ(control.CreateDepot(), valid ? kOk : kErrDamagedLibrary) << hash;
    // Success does not clear the last failure, so the text is worth checking for a refused row
    // only.
    if (!valid) {
      EXPECT_THAT(control.GetErrorString(), HasSubstr("Line 2 "));
    }
  }
}

TEST_F(LibraryTest, TheLogonAgainstSuchAHashFailsAtOnce) {
  for (const char* costly : {"$6$rounds=999999999$", "$2b$31$"}) {
    test::Library::Replace("$5$rounds=1000$", costly);  // ADMIN of MAIN.
    // kErrDamagedLibrary, not kErrLogonRefused, shows that Reach failed on loading the file,
    // before the password was checked.
    EXPECT_EQ(control.Logon("MAIN", "ADMIN", "secret"), kErrDamagedLibrary);
    EXPECT_THAT(control.GetErrorString(), HasSubstr("Line 2 "));
    // The next round looks for the cheap prefix again, so it must be put back.
    test::Library::Replace(costly, "$5$rounds=1000$");
  }
}

class StoredSetupTest : public test::DocClassTest {
 protected:
  StoredSetupTest() {
    EXPECT_EQ(control.OpenDocClass(test::kDatabaseDirectory, "LINKER", docClass.id), kOk);
    // Two key fields take the same index field, the key ids are not in order, and one name has a
    // comma; the stored form must keep these apart and in sequence.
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
  // Values other than the defaults show up a field that is lost on the way. The workflow is left
  // out and must come back empty, and the stop time before the start time runs into the next day.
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
  // Another class with a release record and a column record of its own, which the calls for
  // docClass must neither read nor remove.
  const LmrId other = test::AddDocClass(database, {.name = "Other", .fields = {}}).id;
  test::AddRecord<LmrRelease>(database, {.docClassId = other});
  test::AddRecord<LmrReleaseCol>(database, {.docClassId = other, .columnId = 5});
  EXPECT_FALSE(Stored());

  ASSERT_EQ(control.SaveSetup(setup), kOk);
  EXPECT_TRUE(Stored() == setup);
  const ReleaseRecord record = test::ReadAll<LmrRelease>(database, {docClass.id}).at(0);
  EXPECT_EQ(record.startTime, "220509");
  EXPECT_EQ(record.endTime, "040000");

  // One link fewer on a class that already has a setup: this save goes through Write instead of
  // Add, and the third old link must not survive.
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
  // The batch is made after the save, so that it can take the times from the stored setup. It
  // gives them with colons, where the release record has bare digits.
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
  // The expected code is the engine's status in its folded form, which WithCause puts in place of
  // the general kErrEngine.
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

  // The number is how many such calls succeed before the failing one, and the rows follow the
  // order in which Save works. kDelete with 1, for example, fails when one of the three old links
  // is already deleted.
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
    // `faults` still exists here, but its failure was spent in the save, so this load reads what
    // the database kept.
    EXPECT_TRUE(Stored() == setup) << static_cast<int>(call);
  }
}

}  // namespace
}  // namespace tarnel::release
