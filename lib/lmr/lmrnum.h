// The record that holds the database's version.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// SCALARNO.
struct [[gnu::packed]] UniqueNumberRecord {
  int32_t reserved[8] = {};
  int32_t version = 0;
};
static_assert(sizeof(UniqueNumberRecord) == 36 && offsetof(UniqueNumberRecord, version) == 32);

struct UniqueNumberFilter {
  bool operator==(const UniqueNumberFilter&) const = default;
  bool Matches(const UniqueNumberRecord& /*record*/) const { return true; }
};

class LmrUniqueNumber : public LmrRecord<UniqueNumberRecord, UniqueNumberFilter> {
 public:
  LmrUniqueNumber();

  // Always binds to the main database, never to a private one.
  ResultCode Open(LmrDatabase& database, LmrOpenMode mode) override;
};

}  // namespace tarnel
