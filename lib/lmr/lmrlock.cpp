#include "lib/lmr/lmrlock.h"

#include <algorithm>
#include <array>

namespace tarnel {
namespace {

struct TypeLock {
  RdmRecordType type;
  LmrLockMask bit;
};

// In the order of the requests.
constexpr auto kTypeLocks = std::to_array<TypeLock>({
    {kRecProcDesc, kLockProcessDesc},
    {kRecQueue, kLockQueue},
    {kRecScalarNo, kLockUniqueNumber},
    {kRecDocClass, kLockDocClass},
    {kRecFieldTpl, kLockFieldTemplate},
    {kRecDcIx, kLockDocClassIndex},
    {kRecBHeader, kLockBatch},
    {kRecBStats, kLockBatchStats},
    {kRecBDoc, kLockDocument},
    {kRecBPage, kLockPage},
    {kRecBField, kLockBatchField},
    {kRecBData, kLockBatchData},
    {kRecBcTpl, kLockBarCodeTemplate},
    {kRecBcZone, kLockBarCodeZone},
    {kRecIxDesc, kLockIndexDesc},
    {kRecClassVal, kLockClassValidate},
    {kRecCapSetup, kLockCaptureSetup},
    {kRecCapDataSetup, kLockCaptureDataSetup},
    {kRecScannerProfile, kLockScannerProfile},
    {kRecOcrHdr, kLockOcrHeader},
    {kRecOcrZone, kLockOcrZone},
    {kRecOcrTplSel, kLockOcrTemplateSelection},
    {kRecOcrIxHdr, kLockOcrIndexingHeader},
    {kRecOcrFtHdr, kLockOcrFullTextHeader},
    {kRecRel, kLockRelease},
    {kRecRelCol, kLockReleaseCol},
});
static_assert(kTypeLocks.size() == kRdmRecords.size());

}  // namespace

LmrLockMask LmrLockOf(RdmRecordType type) {
  const auto* found = std::ranges::find(kTypeLocks, type, &TypeLock::type);
  return found == kTypeLocks.end() ? 0 : found->bit;
}

LmrLockList BuildLockList(char mode, LmrLockMask mask) {
  LmrLockList requests;
  for (const TypeLock& lock : kTypeLocks) {
    if ((mask & lock.bit) != 0) requests.push_back({lock.type, mode});
  }
  return requests;
}

std::string FormatLockList(const LmrLockList& requests, std::string_view prefix) {
  std::string text(prefix);
  for (const RdmLockRequest& request : requests) {
    text += RdmIsRecordType(request.type) ? RdmRecord(request.type).name : "UNKNOWN";
    text += {'(', request.mode, ')', ' '};
  }
  return text;
}

}  // namespace tarnel
