// A capture database for a test or a benchmark.
#pragma once

#include <string>
#include <string_view>

#include "platform/rdm/console.h"

namespace tarnel::test {

inline constexpr std::string_view kDatabaseDirectory = "C:\\TARNEL\\DATABASE";

// Ends the installation's lock manager, if it runs, and returns when it has let go of its users.
void StopLockManager(std::string_view name = kRdmDefaultLockMgr);

// A new database, with nothing in it but the version record. It needs a TempRoot that outlives it.
// Its end is also that of the lock manager, whoever started it.
class FreshDatabase {
 public:
  explicit FreshDatabase(std::string_view directory = kDatabaseDirectory);
  FreshDatabase(const FreshDatabase&) = delete;
  FreshDatabase& operator=(const FreshDatabase&) = delete;
  ~FreshDatabase() { StopLockManager(); }
};

// Opens `task` and, for `user`, a database in it: another program beside the one under test.
RdmStatus OpenDatabaseAs(std::string_view user, RdmTask& task,
                         std::string_view directory = kDatabaseDirectory,
                         std::string_view mode = "s");

}  // namespace tarnel::test
