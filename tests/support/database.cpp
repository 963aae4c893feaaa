/*
 * Counts the engine calls that reach Intercept and answers some of them from a table with one rule
 * for each kind of call.
 */
#include "tests/support/database.h"

namespace tarnel::test {

void EngineFaults::Fail(RdmCall call, RdmStatus status, int times, int skip) {
  rules_[call] = {status, times, skip, /*carriedOut=*/false};
}

void EngineFaults::Override(RdmCall call, RdmStatus status, int times, int skip) {
  rules_[call] = {status, times, skip, /*carriedOut=*/true};
}

int EngineFaults::Count(RdmCall call) const {
  const auto count = counts_.find(call);
  return count == counts_.end() ? 0 : count->second;
}

void EngineFaults::Reset() {
  rules_.clear();
  counts_.clear();
}

RdmStatus EngineFaults::Intercept(RdmCall call, const std::function<RdmStatus()>& engine) {
  ++counts_[call];
  // A call without a rule gets a default one here, whose times of 0 lets it through. With skip 1
  // and times 2, the first call passes, the next two answer the status and the fourth passes.
  Rule& rule = rules_[call];
  if (rule.times == 0) return engine();
  if (rule.skip > 0) {
    --rule.skip;
    return engine();
  }
  --rule.times;
  if (rule.carriedOut) engine();
  return rule.status;
}

}  // namespace tarnel::test
