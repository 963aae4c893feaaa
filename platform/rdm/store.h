// The committed records of a database: two SQLite files with a table for each record type.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rdm/row.h"
#include "platform/rdm/sqlite.h"

namespace tarnel::rdm {

// What one transaction stores.
struct Changes {
  std::map<RdmAddress, std::optional<Row>> rows;  // no row: deleted
  std::map<RdmRecordType, RdmAddress> lastAddresses;
};

// No call leaves a SQLite transaction, and so a lock on a file, behind.
class Store {
 public:
  // The bytes of a new file for the setup or the batch group.
  static RdmStatus NewImage(RdmGroup group, std::vector<std::byte>& image);

  // Checks that both files, given by native paths, are ours and sound.
  RdmStatus Open(const std::string& setupFile, const std::string& batchFile);

  // kRdmNoSuchRecord.
  RdmStatus Fetch(RdmAddress address, Row& row);

  // Puts the rows beyond `from` into `row`, one by one, until `stop` accepts one; kRdmNotFound when
  // it accepts none.
  RdmStatus Scan(Order order, const Place& from, Direction direction, Row& row,
                 const std::function<bool(const Row&)>& stop);

  // The highest address of `type` ever committed, or the one before its first.
  RdmStatus LastAddress(RdmRecordType type, RdmAddress& address);

  // All or nothing. `confirm` has the last word, at a moment when no other process can read the
  // files that change: whoever is let in after it has agreed sees the changes.
  RdmStatus Commit(const Changes& changes, const std::function<RdmStatus()>& confirm);

 private:
  struct Table {
    Statement fetch, update, replace, erase, getLast, getHighest, setLast;
    std::array<Statement, kMaxIndexes + 1> forward, backward;
  };

  RdmStatus CheckFile(RdmGroup group);
  RdmStatus PrepareTable(const RdmRecordInfo& info);
  RdmStatus Put(const Row& row);
  RdmStatus Apply(const Changes& changes);
  Table& TableOf(RdmRecordType type);

  Connection connection_;
  Statement begin_, commit_, rollback_;
  std::array<Table, kRdmRecords.size()> tables_;
};

}  // namespace tarnel::rdm
