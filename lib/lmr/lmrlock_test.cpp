#include "lib/lmr/lmrlock.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(LockList, EachBitNamesItsRecordType) {
  std::string names;
  for (int bit = 0; bit < 32; ++bit) names += FormatLockList(BuildLockList('r', 1U << bit));
  EXPECT_EQ(names,
            "PROCDESC(r) QUEUE(r) SCALARNO(r) DOCCLASS(r) FIELDTPL(r) DCIX(r) BHEADER(r) BSTATS(r) "
            "BDOC(r) BPAGE(r) BFIELD(r) BDATA(r) BCTPL(r) BCZONE(r) IXDESC(r) CLASSVAL(r) "
            "CAPSETUP(r) CAPDATASETUP(r) REL(r) SCANNERPROFILE(r) OCRHDR(r) OCRZONE(r) "
            "OCRTPLSEL(r) RELCOL(r) OCRIXHDR(r) OCRFTHDR(r) ");
}

TEST(LockList, ReleaseRecordsComeLast) {
  LmrLockList requests =
      BuildLockList('w', kLockReleaseCol | kLockRelease | kLockOcrFullTextHeader | kLockBatch);
  requests.push_back({kRecNone, 'r'});
  EXPECT_EQ(FormatLockList(requests, "Locks: "),
            "Locks: BHEADER(w) OCRFTHDR(w) REL(w) RELCOL(w) UNKNOWN(r) ");
}

}  // namespace
}  // namespace tarnel
