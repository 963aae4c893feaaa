// The SQL of the record engine. A table is (address, place0, place1, record), where a place is the
// row's value in that index followed by its address, so that a step in any order is one seek.
#include "platform/rdm/store.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/os/bytes.h"
#include "platform/os/text.h"

namespace tarnel::rdm {
namespace {

constexpr int kPatienceMs = 15000;
constexpr int kCacheKb = 65536;  // A limit for each file; only pages that are read take memory.
constexpr int kFormatVersion = 1;

enum Column { kAddressColumn, kFirstPlaceColumn, kRecordColumn = kFirstPlaceColumn + kMaxIndexes };

std::string SchemaOf(RdmGroup group) { return group == RdmGroup::kSetup ? "main" : "batch"; }

std::string ApplicationId(RdmGroup group) {
  constexpr int32_t kSetupId = 0x54524E53;  // "TRNS"
  constexpr int32_t kBatchId = 0x54524E42;  // "TRNB"
  return std::to_string(group == RdmGroup::kSetup ? kSetupId : kBatchId);
}

std::string ColumnOf(Order order) {
  return order.index == kByAddress ? "address" : "place" + std::to_string(order.index);
}

std::string Encode(const Place& place) { return place.value + EncodeInt(place.address); }

std::string SchemaSql(RdmGroup group) {
  std::string sql = "PRAGMA application_id = " + ApplicationId(group) + ";";
  sql += "PRAGMA user_version = " + std::to_string(kFormatVersion) + ";";
  sql += "CREATE TABLE last_address(type INTEGER PRIMARY KEY, address INTEGER NOT NULL);";
  for (const RdmRecordInfo& info : kRdmRecords) {
    if (info.group != group) continue;
    const std::string name(info.name);
    sql += "CREATE TABLE " + name;
    sql += "(address INTEGER PRIMARY KEY, place0 BLOB, place1 BLOB, record BLOB NOT NULL);";
    for (const Order order : OrdersOf(info.type)) {
      if (order.index == kByAddress) continue;
      sql += "CREATE INDEX " + name + "_" + ColumnOf(order);
      sql += " ON " + name + "(" + ColumnOf(order) + ");";
    }
  }
  return sql;
}

// The one record of a new database: SCALARNO, whose last field is the version.
RdmStatus AddVersionRecord(Connection& connection) {
  constexpr RdmRecordInfo kInfo = RdmRecord(kRecScalarNo);
  constexpr RdmAddress kAddress = kInfo.fileNumber << kRdmSlotBits | 1;
  std::array<int32_t, kInfo.size / sizeof(int32_t)> fields{};
  fields.back() = kRdmDatabaseVersion;

  Statement record;
  Statement last;
  TARNEL_TRY(connection.Prepare("INSERT INTO SCALARNO VALUES(?, NULL, NULL, ?)", record));
  TARNEL_TRY(connection.Prepare("INSERT INTO last_address VALUES(?, ?)", last));
  TARNEL_TRY(Statement::Run(record).Integer(kAddress).Blob(os::BytesOf(fields)).Finish());
  return Statement::Run(last).Integer(kInfo.type).Integer(kAddress).Finish();
}

bool IsAddressOf(RdmRecordType type, int64_t address) {
  return address >> kRdmSlotBits == RdmRecord(type).fileNumber;
}

RdmStatus ReadRow(const Statement::Run& run, RdmRecordType type, Row& row) {
  const int64_t address = run.IntegerAt(kAddressColumn);
  const std::string_view record = run.BytesAt(kRecordColumn);
  if (!IsAddressOf(type, address) || record.size() != RdmRecord(type).size) return kRdmBadDatabase;
  row.address = static_cast<RdmAddress>(address);
  row.record.resize(record.size());
  std::memcpy(row.record.data(), record.data(), record.size());

  for (size_t index = 0; index < kMaxIndexes; ++index) {
    const std::string_view place = run.BytesAt(kFirstPlaceColumn + static_cast<int>(index));
    const size_t size = place.empty() ? 0 : ValueSize({type, index});
    if (!place.empty() && place.size() != size + kEncodedIntSize) return kRdmBadDatabase;
    row.values[index] = place.substr(0, size);
  }
  return kRdmOk;
}

}  // namespace

RdmStatus Store::NewImage(RdmGroup group, std::vector<std::byte>& image) {
  Connection connection;
  TARNEL_TRY(connection.OpenInMemory());
  TARNEL_TRY(connection.Execute(SchemaSql(group)));
  if (group == RdmRecord(kRecScalarNo).group) TARNEL_TRY(AddVersionRecord(connection));

  sqlite3_int64 size = 0;
  const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(
      sqlite3_serialize(connection.handle(), "main", &size, 0), sqlite3_free);
  if (bytes == nullptr) return kRdmIoError;
  const auto view = std::as_bytes(std::span(bytes.get(), static_cast<size_t>(size)));
  image.assign(view.begin(), view.end());
  return kRdmOk;
}

RdmStatus Store::Open(const std::string& setupFile, const std::string& batchFile) {
  const std::string batchName = SqliteFileName(batchFile);
  Statement attach;
  TARNEL_TRY(connection_.Open(setupFile, kPatienceMs));
  TARNEL_TRY(connection_.Prepare("ATTACH ? AS batch", attach));
  TARNEL_TRY(Statement::Run(attach).Text(batchName).Finish());
  TARNEL_TRY(CheckFile(RdmGroup::kSetup));
  TARNEL_TRY(CheckFile(RdmGroup::kBatch));
  TARNEL_TRY(connection_.Prepare("BEGIN", begin_));
  TARNEL_TRY(connection_.Prepare("COMMIT", commit_));
  TARNEL_TRY(connection_.Prepare("ROLLBACK", rollback_));
  for (const RdmRecordInfo& info : kRdmRecords) {
    TARNEL_TRY(PrepareTable(info));
  }
  return kRdmOk;
}

RdmStatus Store::CheckFile(RdmGroup group) {
  const std::string pragma = "PRAGMA " + SchemaOf(group) + ".";
  const std::pair<const char*, std::string> expectations[] = {
      {"application_id", ApplicationId(group)},
      {"user_version", std::to_string(kFormatVersion)},
      {"journal_mode", "delete"},
      {"quick_check(1)", "ok"},
  };
  for (const auto& [question, expected] : expectations) {
    std::string answer;
    TARNEL_TRY(connection_.Query(pragma + question, answer));
    if (answer != expected) return kRdmBadDatabase;
  }
  // A commit happens when its journal is removed, and only EXTRA waits for that to reach the disk.
  return connection_.Execute(pragma + "synchronous = EXTRA;" + pragma + "cache_size = -" +
                             std::to_string(kCacheKb));
}

RdmStatus Store::PrepareTable(const RdmRecordInfo& info) {
  const std::string name = SchemaOf(info.group) + "." + std::string(info.name);
  const std::string last = SchemaOf(info.group) + ".last_address";
  const std::string select = "SELECT address, place0, place1, record FROM " + name + " WHERE ";
  Table& table = TableOf(info.type);

  std::vector<std::pair<Statement*, std::string>> statements = {
      {&table.fetch, select + "address = ?"},
      {&table.update,
       "UPDATE " + name + " SET record = ?4 WHERE address = ?1 AND place0 IS ?2 AND place1 IS ?3"},
      {&table.replace, "REPLACE INTO " + name + " VALUES(?, ?, ?, ?)"},
      {&table.erase, "DELETE FROM " + name + " WHERE address = ?"},
      {&table.getLast, "SELECT address FROM " + last + " WHERE type = ?"},
      {&table.getHighest, "SELECT coalesce(max(address), 0) FROM " + name},
      {&table.setLast, "REPLACE INTO " + last + " VALUES(?, ?)"},
  };
  for (const Order order : OrdersOf(info.type)) {
    const auto beyond = [&select, column = ColumnOf(order)](const char* sign, const char* way) {
      return os::Format("%s%s %s ? ORDER BY %s %s", select.c_str(), column.c_str(), sign,
                        column.c_str(), way);
    };
    statements.emplace_back(&table.forward[order.index], beyond(">", "ASC"));
    statements.emplace_back(&table.backward[order.index], beyond("<", "DESC"));
  }
  for (const auto& [statement, sql] : statements) {
    TARNEL_TRY(connection_.Prepare(sql, *statement));
  }
  return kRdmOk;
}

Store::Table& Store::TableOf(RdmRecordType type) {
  return tables_[static_cast<size_t>(type - kRdmRecords.front().type)];
}

RdmStatus Store::Fetch(RdmAddress address, Row& row) {
  const RdmRecordType type = RdmAddressType(address);
  if (type == kRecNone) return kRdmNoSuchRecord;
  Statement::Run run(TableOf(type).fetch);
  const RdmStatus status = run.Integer(address).Step();
  if (status == kRdmNotFound) return kRdmNoSuchRecord;
  return status == kRdmOk ? ReadRow(run, type, row) : status;
}

RdmStatus Store::Scan(Order order, const Place& from, Direction direction, Row& row,
                      const std::function<bool(const Row&)>& stop) {
  Table& table = TableOf(order.type);
  const std::string bound = Encode(from);
  Statement::Run run(
      (direction == Direction::kForward ? table.forward : table.backward)[order.index]);
  if (order.index == kByAddress) {
    run.Integer(from.address);
  } else {
    run.Blob(bound);
  }
  do {
    TARNEL_TRY(run.Step());
    TARNEL_TRY(ReadRow(run, order.type, row));
    // An index that disagrees with its table could lead a caller round in a circle.
    if (!row.IsIn(order.index) || !Precedes(from, row.PlaceIn(order.index), direction)) {
      return kRdmBadDatabase;
    }
  } while (!stop(row));
  return kRdmOk;
}

RdmStatus Store::LastAddress(RdmRecordType type, RdmAddress& address) {
  Table& table = TableOf(type);
  address = RdmRecord(type).fileNumber << kRdmSlotBits;
  Statement::Run last(table.getLast);
  const RdmStatus status = last.Integer(type).Step();
  if (status != kRdmNotFound) {
    TARNEL_TRY(status);
    if (!IsAddressOf(type, last.IntegerAt(0))) return kRdmBadDatabase;
    address = static_cast<RdmAddress>(last.IntegerAt(0));
  }
  // Should the file have lost the count, a new record must still not replace a stored one.
  Statement::Run highest(table.getHighest);
  TARNEL_TRY(highest.Step());
  const int64_t stored = highest.IntegerAt(0);
  if (stored == 0) return kRdmOk;
  if (!IsAddressOf(type, stored)) return kRdmBadDatabase;
  address = std::max(address, static_cast<RdmAddress>(stored));
  return kRdmOk;
}

RdmStatus Store::Put(const Row& row) {
  std::array<std::string, kMaxIndexes> places;
  for (size_t index = 0; index < kMaxIndexes; ++index) {
    if (row.IsIn(index)) places[index] = Encode(row.PlaceIn(index));
  }
  const auto run = [&](const Statement& statement) {
    return Statement::Run(statement)
        .Integer(row.address)
        .Blob(places[0])
        .Blob(places[1])
        .Blob(row.record)
        .Finish();
  };
  // A record that keeps its places leaves the pages of the indexes unwritten.
  const Table& table = TableOf(row.Type());
  TARNEL_TRY(run(table.update));
  return sqlite3_changes(connection_.handle()) == 0 ? run(table.replace) : kRdmOk;
}

RdmStatus Store::Apply(const Changes& changes) {
  for (const auto& [address, row] : changes.rows) {
    TARNEL_TRY(
        row ? Put(*row)
            : Statement::Run(TableOf(RdmAddressType(address)).erase).Integer(address).Finish());
  }
  for (const auto& [type, address] : changes.lastAddresses) {
    Statement::Run run(TableOf(type).setLast);
    TARNEL_TRY(run.Integer(type).Integer(address).Finish());
  }
  return kRdmOk;
}

RdmStatus Store::Commit(const Changes& changes, const std::function<RdmStatus()>& confirm) {
  if (changes.rows.empty()) return confirm();

  // SQLite calls the commit hook once it holds the exclusive lock of every file that changes.
  struct Hook {
    const std::function<RdmStatus()>& confirm;
    RdmStatus verdict = kRdmOk;
  } hook{confirm};
  sqlite3_commit_hook(
      connection_.handle(),
      [](void* context) {
        auto* called = static_cast<Hook*>(context);
        called->verdict = called->confirm();
        return called->verdict == kRdmOk ? 0 : 1;
      },
      &hook);

  RdmStatus status = Statement::Run(begin_).Finish();
  if (status == kRdmOk) status = Apply(changes);
  if (status == kRdmOk) status = Statement::Run(commit_).Finish();
  sqlite3_commit_hook(connection_.handle(), nullptr, nullptr);

  // Should this fail too, the journal stays and the next reader rolls the file back.
  if (sqlite3_get_autocommit(connection_.handle()) == 0) Statement::Run(rollback_).Finish();
  return hook.verdict != kRdmOk ? hook.verdict : status;
}

}  // namespace tarnel::rdm
