// The hold that a task has on the directory of its open database.
#pragma once

#include <string>

#include "platform/os/descriptor.h"
#include "platform/rdm/protocol.h"
#include "platform/rdm/status.h"

namespace tarnel::rdm {

// It is on the directory because the files in it are SQLite's alone to open, and get replaced by
// copies. It ends with this object or the process.
class DirectoryHold {
 public:
  enum Kind { kShared, kExclusive };

  // `directory` is a native path. The hold is on the directory that bears that name once the hold
  // is taken. kRdmDatabaseInUse when another hold stands in the way.
  RdmStatus Take(const std::string& directory, Kind kind);

  // Returns when the names in the directory are on the disk.
  RdmStatus Sync() const;

  DatabaseId id() const { return id_; }

 private:
  os::Descriptor directory_;
  DatabaseId id_;
};

}  // namespace tarnel::rdm
