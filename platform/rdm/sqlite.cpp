// SQLite's calls and result codes in the engine's terms.
#include "platform/rdm/sqlite.h"

#include <csignal>

namespace tarnel::rdm {
namespace {

// A write beyond the file-size limit must fail, not end the program. A handler, unlike SIG_IGN,
// is not handed on to the programs that this one starts.
void SurviveFileSizeLimit() {
  struct sigaction action {};
  if (sigaction(SIGXFSZ, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) return;
  action.sa_handler = [](int) {};
  sigaction(SIGXFSZ, &action, nullptr);
}

// SQLite's own handler backs off to 100 ms, and so keeps missing the gaps between a busy writer's
// commits.
int WaitForLock(void* patienceMs, int attempts) {
  if (attempts >= *static_cast<int*>(patienceMs)) return 0;
  sqlite3_sleep(1);
  return 1;
}

}  // namespace

RdmStatus StatusOfSqlite(int code) {
  switch (code) {
    case SQLITE_OK:
    case SQLITE_ROW:
      return kRdmOk;
    case SQLITE_DONE:
      return kRdmNotFound;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kRdmFileBusy;
    case SQLITE_FULL:
      return kRdmNoSpace;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      return kRdmAccessDenied;
    // Our statements are sound, so one that is refused has met a schema that is not ours.
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return kRdmBadDatabase;
    default:
      return kRdmIoError;
  }
}

RdmStatus StatusOf(os::Error error) {
  switch (error) {
    case os::Error::kNone:
      return kRdmOk;
    case os::Error::kFileNotFound:
    case os::Error::kPathNotFound:
      return kRdmNoDatabase;
    case os::Error::kAccessDenied:
      return kRdmAccessDenied;
    case os::Error::kFileExists:
      return kRdmDatabaseExists;
    case os::Error::kDiskFull:
    case os::Error::kDirectoryFull:
      return kRdmNoSpace;
    default:
      return kRdmIoError;
  }
}

std::string SqliteFileName(const std::string& native) {
  return native.starts_with('/') ? native : "./" + native;
}

Statement::Run& Statement::Run::Integer(int64_t value) {
  sqlite3_bind_int64(handle_, ++bound_, value);
  return *this;
}

Statement::Run& Statement::Run::Blob(std::span<const std::byte> bytes) {
  sqlite3_bind_blob64(handle_, ++bound_, bytes.empty() ? nullptr : bytes.data(), bytes.size(),
                      SQLITE_STATIC);
  return *this;
}

Statement::Run& Statement::Run::Text(std::string_view text) {
  sqlite3_bind_text64(handle_, ++bound_, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

RdmStatus Statement::Run::Step() { return StatusOfSqlite(sqlite3_step(handle_)); }

RdmStatus Statement::Run::Finish() {
  const RdmStatus status = Step();
  return status == kRdmNotFound ? kRdmOk : status;
}

std::string_view Statement::Run::BytesAt(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle_, column));
  return {bytes, static_cast<size_t>(sqlite3_column_bytes(handle_, column))};
}

RdmStatus Connection::Open(const std::string& file, int patienceMs) {
  patienceMs_ = patienceMs;
  return Connect(SqliteFileName(file).c_str());
}

RdmStatus Connection::OpenInMemory() { return Connect(":memory:"); }

RdmStatus Connection::Connect(const char* name) {
  SurviveFileSizeLimit();
  sqlite3* handle = nullptr;
  const int code =
      sqlite3_open_v2(name, &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  handle_.reset(handle);
  if (code != SQLITE_OK) return StatusOfSqlite(code);

  sqlite3_busy_handler(handle, WaitForLock, &patienceMs_);
  // Our schema has no code in it, and none that a file brings along is run.
  for (const int feature : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                            SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
    sqlite3_db_config(handle, feature, 0, nullptr);
  }
  return kRdmOk;
}

RdmStatus Connection::Execute(const std::string& sql) {
  return StatusOfSqlite(sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr));
}

RdmStatus Connection::Prepare(const std::string& sql, Statement& statement) {
  sqlite3_stmt* prepared = nullptr;
  const int code =
      sqlite3_prepare_v3(handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
  statement.handle_.reset(prepared);
  return StatusOfSqlite(code);
}

RdmStatus Connection::Query(const std::string& sql, std::string& value) {
  Statement statement;
  TARNEL_TRY(Prepare(sql, statement));
  Statement::Run run(statement);
  TARNEL_TRY(run.Step());
  value = run.BytesAt(0);
  return kRdmOk;
}

}  // namespace tarnel::rdm
