// LmrUniqueNumber: the database's version.
#include "lib/lmr/lmrnum.h"

#include "lib/lmr/scoped_value.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrUniqueNumber",
    .type = kRecScalarNo,
    .source = SourceLine::Here(),
    .inherited = LmrClassInfo::kSteps | LmrClassInfo::kAdd | LmrClassInfo::kDelete,
};

}  // namespace

LmrUniqueNumber::LmrUniqueNumber() : LmrRecord(kInfo) {}

ResultCode LmrUniqueNumber::Open(LmrDatabase& database, LmrOpenMode mode) {
  const ScopedValue mainOnly(database.batchLoggedIn_, false);
  return LmrRecord::Open(database, mode);
}

}  // namespace tarnel
