// The surroundings of a test that uses the capture database.
#pragma once

#include <limits>
#include <map>

#include "platform/rdm/faults.h"
#include "tests/support/fresh_database.h"
#include "tests/support/sandbox.h"

namespace tarnel::test {

// Stands between the code under test and the real engine while it lives.
class EngineFaults : public RdmInterceptor {
 public:
  static constexpr int kAlways = std::numeric_limits<int>::max();

  // After `skip` more of them have passed, `times` calls of this kind answer `status` and are not
  // carried out. A later rule for the same call replaces this one.
  void Fail(RdmCall call, RdmStatus status, int times = kAlways, int skip = 0);

  // As Fail, but the calls are carried out: for the statuses that callers accept.
  void Override(RdmCall call, RdmStatus status, int times = kAlways, int skip = 0);

  // How often the call has been made, failed ones included.
  int Count(RdmCall call) const;

  // Forgets the rules and the counts.
  void Reset();

  RdmStatus Intercept(RdmCall call, const std::function<RdmStatus()>& engine) override;

 private:
  struct Rule {
    RdmStatus status = kRdmOk;
    int times = 0;
    int skip = 0;
    bool carriedOut = false;
  };

  std::map<RdmCall, Rule> rules_;
  std::map<RdmCall, int> counts_;
};

// A sandbox with a new database in kDatabaseDirectory. It leaves no lock manager behind.
class DatabaseTest : public SandboxTest {
 protected:
  FreshDatabase freshDatabase;
};

}  // namespace tarnel::test
