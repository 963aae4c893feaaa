// The records as one task sees them: the store, overlaid with the task's uncommitted changes.
//
// Changes wait here and not in a SQLite transaction, whose file lock nobody can take away: a user
// that the lock manager has removed, or that hangs, must not keep the next writer out.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/rdm/store.h"

namespace tarnel::rdm {

class Workspace {
 public:
  explicit Workspace(Store& store) : store_(store) {}

  // kRdmNoSuchRecord.
  RdmStatus Fetch(RdmAddress address, Row& row);

  // The first row beyond `from`; kRdmNotFound.
  RdmStatus Seek(Order order, const Place& from, Direction direction, Row& row);

  // The number of rows that have `value` in `order`.
  RdmStatus Count(Order order, const std::string& value, int32_t& count);

  // Only the database's one writer may call these three.
  RdmStatus NewAddress(RdmRecordType type, RdmAddress& address);
  void Put(const Row& row);
  void Erase(RdmAddress address);

  // As Store::Commit; a failure keeps the changes.
  RdmStatus Commit(const std::function<RdmStatus()>& confirm);
  void Discard();

 private:
  // The first changed row beyond `from`, or null.
  const Row* SeekChanged(Order order, const Place& from, Direction direction) const;

  Store& store_;
  Changes changes_;
  std::map<Order, std::set<Place>> places_;  // of the rows in changes_
};

}  // namespace tarnel::rdm
