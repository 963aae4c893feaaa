/*
 * Runs the catalog against a sandboxed file, through two objects on one path that stand for two
 * programs: what one writes, the other must notice by the file's generation. The fixture makes the
 * catalog anew before each test, so the exact ids expected depend on the order of the calls.
 * Register does the whole reserve and commit, while tests of the steps between keep a reservation
 * of their own. Further tests cover damaged content, failed writes, a busy file with a counted
 * clock, and processes competing for ids.
 */
#include "lib/lmr/bnmi.h"

#include <set>

#include "lib/lmr/lmrcodes.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

namespace tarnel {
namespace {

using namespace std::string_literals;

constexpr std::string_view kPath = "C:\\TARNEL\\CATALOG.DAT";

// Reserves and commits the name; 0 on failure.
uint32_t Register(LmrCatalog& catalog, std::string_view name) {
  uint32_t id = 0;
  LmrCatalogReservation reservation;
  return catalog.Reserve(name, id, reservation) == kOk && reservation.Commit() == kOk ? id : 0;
}

// 0 stands for a name without a committed id, as Lookup leaves `id` alone then and ids begin at 1.
uint32_t IdOf(LmrCatalog& catalog, std::string_view name) {
  uint32_t id = 0;
  EXPECT_EQ(catalog.Lookup(name, id), kOk);
  return id;
}

class CatalogTest : public test::SandboxTest {
 protected:
  CatalogTest() {
    error.logDir = test::kProductDirectory;
    EXPECT_EQ(catalog.Create(1), kOk);
  }

  LmrCatalogFile catalog{kPath};
  LmrCatalogFile other{kPath};
  LmrCatalogReservation reservation;
  VlxError error;
  uint32_t id = 0;
};

TEST_F(CatalogTest, StoresAHeaderAndASlotPerName) {
  EXPECT_EQ(Register(catalog, "abc"), 1u);
  // Create sets the generation to 1, and Reserve and Commit raise it to 3; the next id is 2. The
  // slot holds id 1, the hash 1*98 + 2*99 = 0x128, the flags 0, the length 3 and the name, padded
  // to 30 bytes.
  EXPECT_EQ(test::GetFile(kPath), "\3\0\0\0\2\0\0\0"s + std::string(32, '\0') +
                                      "\1\0\0\0\x28\1\0\0\0\3abc"s + std::string(27, '\0'));
  EXPECT_EQ(LmrCatalogHash("a\xFF"), -1);
}

TEST_F(CatalogTest, AReservedNameIsTakenButFoundOnlyOnceCommitted) {
  ASSERT_EQ(catalog.Reserve("first", id, reservation), kOk);
  EXPECT_EQ(IdOf(other, "first"), 0u);
  LmrCatalogReservation second;
  EXPECT_EQ(other.Reserve("first", id, second, &error), kErrDuplicateKey);
  EXPECT_THAT(test::ErrorLogLines(), testing::ElementsAre(testing::HasSubstr(",bnmi")));
  EXPECT_EQ(Register(other, "second"), 2u);

  EXPECT_EQ(reservation.Commit(), kOk);
  EXPECT_EQ(reservation.Abort(), kErrBadArgument);
  EXPECT_EQ(IdOf(other, "first"), 1u);
  // `catalog` cached the table before `other` added this name, so it must have read the file
  // again.
  EXPECT_EQ(IdOf(catalog, "second"), 2u);
}

TEST_F(CatalogTest, AbortedAndRemovedNamesGiveTheirSlotsButNotTheirIdsBack) {
  ASSERT_EQ(Register(catalog, "removed"), 1u);
  ASSERT_EQ(catalog.Reserve("aborted", id, reservation), kOk);
  EXPECT_EQ(reservation.Abort(), kOk);
  EXPECT_EQ(other.Remove(1), kOk);
  EXPECT_EQ(catalog.Remove(1), kErrNoBatchId);

  EXPECT_EQ(Register(catalog, "aborted"), 3u);
  ASSERT_EQ(catalog.Reserve("pending", id, reservation), kOk);
  // A header and two slots: the two freed slots were taken again by ids 3 and 4.
  EXPECT_EQ(test::GetFile(kPath).size(), 120u);
  CMapStringToDWORD map;
  ASSERT_EQ(other.LoadAll(map), kOk);
  EXPECT_EQ(map.GetCount(), 1u);
  EXPECT_EQ(map["aborted"], 3u);
}

TEST_F(CatalogTest, NamesOfEqualHashAreToldApart) {
  ASSERT_EQ(Register(catalog, "a"), 1u);
  EXPECT_EQ(IdOf(catalog, ""), 0u);
  // Index 0 weighs nothing, so "a", "b" and "" share the hash 0.
  EXPECT_EQ(IdOf(catalog, "b"), 0u);
  EXPECT_EQ(Register(catalog, ""), 2u);
}

TEST_F(CatalogTest, ReclaimsAReservationThatFellMoreThanFiftyIdsBehindAcrossTheWrap) {
  ASSERT_EQ(catalog.Create(kCatalogMaxId - 2), kOk);
  LmrCatalogReservation younger;
  ASSERT_EQ(catalog.Reserve("old", id, reservation), kOk);
  ASSERT_EQ(catalog.Reserve("younger", id, younger), kOk);
  EXPECT_EQ(id, 0x00FFFFFEu);
  // Handing out id 50 finds "old" 51 ids behind and "younger" exactly 50, so only the first is
  // reclaimed.
  for (uint32_t next = 1; next <= 50; ++next) {
    ASSERT_EQ(Register(other, std::to_string(next)), next);
  }
  EXPECT_EQ(reservation.Commit(), kErrDamagedFile);
  EXPECT_EQ(younger.Commit(), kOk);
}

TEST_F(CatalogTest, RefusesBadArguments) {
  std::unique_ptr<LmrCatalog> opened;
  EXPECT_EQ(LmrOpenCatalog(std::string(261, 'p'), opened), kErrBadArgument);
  EXPECT_EQ(catalog.Reserve(std::string(31, 'n'), id, reservation), kErrBadArgument);
  EXPECT_EQ(Register(catalog, std::string(30, 'n')), 1u);
  for (const uint32_t bad : {0u, kCatalogMaxId + 1}) {
    EXPECT_EQ(catalog.Create(bad), kErrBadArgument);
    EXPECT_EQ(catalog.Remove(bad), kErrBadArgument);
  }
}

TEST_F(CatalogTest, RefusesADamagedFile) {
  ASSERT_EQ(Register(catalog, "abc"), 1u);
  const std::string sound = test::GetFile(kPath);
  const auto patched = [&](size_t offset, char byte) {
    return std::string(sound).replace(offset, 1, 1, byte);
  };
  const std::pair<std::string, ResultCode> cases[] = {
      {"", kErrFileRead},
      {sound.substr(0, 41), kErrDamagedFile},
      {patched(49, 31), kErrDamagedFile},  // The name's length.
      {patched(4, 0), kErrDamagedFile},    // The next id.
  };
  for (const auto& [content, expected] : cases) {
    // `other` has cached nothing yet, and a refused table is not cached, so each content is
    // examined in full although the patched ones keep the old generation.
    test::PutFile(kPath, content);
    EXPECT_EQ(other.Lookup("abc", id), expected) << testing::PrintToString(content);
  }
}

TEST_F(CatalogTest, AFailedWriteIsForgotten) {
  {
    const test::ScopedFault fault(os::Operation::kWrite, "CATALOG", os::Error::kDiskFull);
    EXPECT_EQ(catalog.Reserve("name", id, reservation), kErrFileWrite);
    EXPECT_EQ(id, 0u);
  }
  // The failed Reserve must not leave "name" in the cache of `catalog` as a duplicate, nor use up
  // an id.
  ASSERT_EQ(Register(other, "other"), 1u);
  EXPECT_EQ(Register(catalog, "name"), 2u);
}

TEST_F(CatalogTest, WaitsForABusyFileButNotForAMissingOne) {
  os::File holder;
  ASSERT_EQ(holder.Open(kPath, os::Access::kRead, os::Share::kDenyNone), os::Error::kNone);
  EXPECT_EQ(catalog.Lookup("name", id, &error), kErrCatalogOpen);
  EXPECT_EQ(+error.value2, 0x20);
  EXPECT_EQ(clock.slept, 99 * os::Milliseconds(200));
  EXPECT_EQ(LmrCatalogFile("C:\\NONE.DAT").Lookup("name", id), kErrCatalogOpen);
  EXPECT_EQ(clock.sleeps, 99);

  clock.onSleep = [&] { holder.Close(); };
  EXPECT_EQ(Register(catalog, "name"), 1u);
  testing::internal::CaptureStderr();
  IdOf(catalog, "name");
  catalog.DumpStats();
  // The load that hit is IdOf's; the other is Reserve's, as Commit does not load the table. The
  // two contentions are the first Lookup, with 99 sleeps, and the Reserve, with 1.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "1/2 (hits/total loads), 2 contentions, 100 reopen attempts\n");
}

TEST_F(CatalogTest, ProcessesNeverGetTheSameId) {
  constexpr int kProcesses = 4;
  constexpr int kNames = 12;  // So few that no reservation can grow stale.
  const auto nameOf = [](int process, int n) { return os::Format("%d-%d", process, n); };
  std::vector<test::Process> processes;
  for (int process = 0; process < kProcesses; ++process) {
    processes.push_back(test::Process::Fork([&] {
      for (int n = 0; n < kNames; ++n) {
        if (Register(catalog, nameOf(process, n)) == 0) return 1;
      }
      return 0;
    }));
  }
  for (test::Process& process : processes) ASSERT_EQ(process.Wait(), 0);

  std::set<uint32_t> ids;
  for (int i = 0; i < kProcesses * kNames; ++i) {
    ids.insert(IdOf(catalog, nameOf(i / kNames, i % kNames)));
  }
  EXPECT_EQ(ids.size(), size_t{kProcesses * kNames});
  // A name that was not found would have put 0 here.
  EXPECT_EQ(*ids.begin(), 1u);
}

}  // namespace
}  // namespace tarnel
