// The capture database against bare SQLite with the same journal and sync settings.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "bench/ratio.h"
#include "lib/lmr/lmrocr.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/rdm/sqlite.h"
#include "platform/rdm/test_client.h"
#include "tests/support/temp_root.h"

namespace tarnel::bench {
namespace {

using rdm::Statement;

constexpr int32_t kOwner = 1;
constexpr int kZones = 1000;
constexpr int kManyZones = 100000;

// Fails the run unless `status` is 0.
template <typename Status>
bool Check(benchmark::State& state, Status status) {
  if (status == 0) return true;
  state.SkipWithError(("status " + std::to_string(status)).c_str());
  return false;
}

// A database of zones, which have either one owner or one each, from 1 on.
class ZoneDatabase {
 public:
  ZoneDatabase(const std::string& name, int zones, bool oneOwner)
      : directory("C:\\" + name), database_(directory) {
    status = Fill(name, zones, oneOwner);
  }

  const std::string directory;
  test::EngineClient client;
  RdmStatus status;

 private:
  RdmStatus Fill(const std::string& name, int zones, bool oneOwner) {
    TARNEL_TRY(client.Open(name, directory));
    TARNEL_TRY(client.BeginWriting(kRecOcrZone));
    for (int32_t i = 1; i <= zones; ++i) {
      // With one owner, the 1,000 zones form a single list for NextAndRead to walk. Otherwise zone
      // 7 has owner 7, so a key from 1 to `zones` finds exactly one zone in LookUp.
      TARNEL_TRY(client.Create(kRecOcrZone, {oneOwner ? kOwner : i}));
    }
    return client.Commit();
  }

  test::FreshDatabase database_;
};

// The same zones as anybody would store them in SQLite.
class BareDatabase {
 public:
  BareDatabase() { status = Fill(); }

  // Declared before the statements so that it is destroyed after them: SQLite wants statements
  // finalized before their connection closes.
  rdm::Connection connection;
  Statement step;
  Statement update;
  RdmStatus status;

 private:
  RdmStatus Fill() {
    const std::string path = os::NativePath("C:\\BARE.DB");
    TARNEL_TRY(rdm::StatusOf(os::File().Open(path, os::Access::kWrite, os::Share::kDenyNone,
                                             os::Disposition::kCreateNew)));
    TARNEL_TRY(connection.Open(path, 0));
    // The recursive query counts i from 1 to 1,000 and gives each row a zeroed blob of the
    // record's size, so BareStep can copy a whole record out of it.
    TARNEL_TRY(connection.Execute(
        os::Format("PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA;"
                   "CREATE TABLE zone(id INTEGER PRIMARY KEY, owner INTEGER, record BLOB);"
                   "CREATE INDEX zone_owner ON zone(owner);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d)"
                   "INSERT INTO zone SELECT i, %d, zeroblob(%zu) FROM n",
                   kZones, kOwner, sizeof(OcrZoneRecord))));
    TARNEL_TRY(connection.Prepare("UPDATE zone SET record = ? WHERE id = 1", update));
    // Entries of a SQLite index end with the row id, so zone_owner serves the owner, the lower
    // bound on id and the order without a sort.
    return connection.Prepare(
        "SELECT id, record FROM zone WHERE owner = ? AND id > ? ORDER BY id LIMIT 1", step);
  }
};

// Read-only, as the programs read: the lock is taken once.
void NextAndRead(benchmark::State& state, LmrDatabase& database) {
  LmrOcrZone zones;
  zones.filter.ownerId = kOwner;
  if (!Check(state, zones.Open(database, kOpenReadOnly))) return;
  const LmrCloseGuard guard(zones);
  for ([[maybe_unused]] auto iteration : state) {
    ResultCode result = zones.Next();
    // Past the last zone Next reports LMR_NOT_FOUND, and Find begins again at the first, so the
    // iterations may outnumber the zones.
    if (result == LMR_NOT_FOUND) result = zones.Find();
    if (!Check(state, result) || !Check(state, zones.Read())) break;
  }
}

void BareStep(benchmark::State& state, const BareDatabase& bare) {
  OcrZoneRecord record;
  int64_t id = 0;
  for ([[maybe_unused]] auto iteration : state) {
    Statement::Run run(bare.step);
    // The modulo wraps the walk around: after id 1 the step looks for ids above 1, but after id
    // 1,000 for ids above 0, which yields row 1 again.
    if (!Check(state, run.Integer(kOwner).Integer(id % kZones).Step())) break;
    id = run.IntegerAt(0);
    // Copied while `run` still exists, as SQLite's column data is valid only until the statement
    // is stepped again or reset.
    std::memcpy(os::WritableBytesOf(record).data(), run.BytesAt(1).data(), sizeof record);
    benchmark::DoNotOptimize(record);
  }
}

// With its lock request, the confirmation and the freeing of the lock.
void Commit(benchmark::State& state, LmrDatabase& database) {
  LmrOcrZone zone;
  if (!Check(state, zone.Open(database, kOpenNormal))) return;
  const LmrCloseGuard guard(zone);
  if (!Check(state, zone.Read())) return;
  for ([[maybe_unused]] auto iteration : state) {
    // The value changes with each iteration, so no commit writes back the bytes it found.
    zone.record.values.left = zone.record.values.left + 1;
    if (!Check(state, zone.Write(kCommit))) break;
  }
}

void BareCommit(benchmark::State& state, const BareDatabase& bare) {
  // Static because the body is called several times per measurement: a fresh record would start
  // from the same value again and could write what the row already holds.
  static OcrZoneRecord record;
  for ([[maybe_unused]] auto iteration : state) {
    record.values.left = record.values.left + 1;
    if (!Check(state, Statement::Run(bare.update).Blob(os::BytesOf(record)).Finish())) break;
  }
}

// Of keys drawn at random from all there are.
void LookUp(benchmark::State& state, test::EngineClient& client, int zones) {
  static std::minstd_rand random;
  test::Numbers numbers;
  for ([[maybe_unused]] auto iteration : state) {
    // The remainder runs from 0 to zones - 1 and the owners from 1 to zones; a draw of 250,007
    // among 1,000 gives key 8.
    const auto key = static_cast<int32_t>(random() % zones + 1);
    if (!Check(state, RdmKeyFind(kKeyOcrZoneOwner, os::BytesOf(key), client.task, 0)) ||
        !Check(state, client.Read(kRecOcrZone, numbers))) {
      break;
    }
  }
}

int Run() {
  const test::TempRoot root;
  const ZoneDatabase ours("OURS", kZones, /*oneOwner=*/true);
  ZoneDatabase few("FEW", kZones, /*oneOwner=*/false);
  ZoneDatabase many("MANY", kManyZones, /*oneOwner=*/false);
  const BareDatabase bare;
  const VlxEnvironment environment;
  LmrDatabase database(&environment);
  database.SetDirectory(ours.directory);
  database.SetUserName("BENCH");
  // Login is tried only when the four databases are filled, since || stops at the first failure.
  if (ours.status != kRdmOk || few.status != kRdmOk || many.status != kRdmOk ||
      bare.status != kRdmOk || database.Login() != kOk) {
    std::fputs("rdm_bench: the databases could not be set up\n", stderr);
    return 1;
  }

  // The third pair runs the same code on both sides: a hundred times as many keys may cost at most
  // 1.5 times as much per look-up. The lambdas refer to locals, which live on because the
  // measuring ends before Run returns.
  return MeasureRatios({
      {"database: keyed Next and Read (read-only) / bare keyed step", 1.5,
       [&](auto& state) { NextAndRead(state, database); },
       [&](auto& state) { BareStep(state, bare); }},
      {"database: one-record commit / bare commit", 1.3,
       [&](auto& state) { Commit(state, database); },
       [&](auto& state) { BareCommit(state, bare); }},
      {"database: key look-up among 100,000 / among 1,000", 1.5,
       [&](auto& state) { LookUp(state, many.client, kManyZones); },
       [&](auto& state) { LookUp(state, few.client, kZones); }},
  });
}

}  // namespace
}  // namespace tarnel::bench

int main() { return tarnel::bench::Run(); }
