// Owners of SQLite's connections and statements, which answer with the engine's statuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "platform/os/error.h"
#include "platform/rdm/status.h"

namespace tarnel::rdm {

RdmStatus StatusOfSqlite(int code);
RdmStatus StatusOf(os::Error error);

// The native path in a form that SQLite cannot take for a URI.
std::string SqliteFileName(const std::string& native);

class Statement {
 public:
  // One execution. Its end resets the statement, and with that ends its read transaction.
  class Run {
   public:
    explicit Run(const Statement& statement) : handle_(statement.handle_.get()) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { sqlite3_reset(handle_); }

    // These bind the next parameter. Bytes are not copied; none at all are bound as NULL.
    Run& Integer(int64_t value);
    Run& Blob(std::span<const std::byte> bytes);
    Run& Blob(std::string_view bytes) { return Blob(std::as_bytes(std::span(bytes))); }
    Run& Text(std::string_view text);

    // kRdmOk with a row, kRdmNotFound after the last one.
    RdmStatus Step();

    // For a statement that yields no rows.
    RdmStatus Finish();

    int64_t IntegerAt(int column) const { return sqlite3_column_int64(handle_, column); }
    std::string_view BytesAt(int column) const;

   private:
    sqlite3_stmt* handle_;
    int bound_ = 0;
  };

 private:
  friend class Connection;

  struct Finalizer {
    void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

// It must outlive its statements.
class Connection {
 public:
  // Never creates the file. A call that meets another process's commit waits for its end, and
  // answers kRdmFileBusy when that takes longer than about `patienceMs`.
  RdmStatus Open(const std::string& file, int patienceMs);
  RdmStatus OpenInMemory();

  RdmStatus Execute(const std::string& sql);
  RdmStatus Prepare(const std::string& sql, Statement& statement);

  // The first column of the first row, as text.
  RdmStatus Query(const std::string& sql, std::string& value);

  sqlite3* handle() const { return handle_.get(); }

 private:
  RdmStatus Connect(const char* name);

  struct Closer {
    void operator()(sqlite3* handle) const { sqlite3_close(handle); }
  };
  std::unique_ptr<sqlite3, Closer> handle_;
  int patienceMs_ = 0;
};

}  // namespace tarnel::rdm
