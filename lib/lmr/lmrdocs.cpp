// LmrDocument: the documents of a batch.
#include "lib/lmr/lmrdocs.h"

#include "lib/lmr/scoped_value.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrDocument",
    .type = kRecBDoc,
    .source = SourceLine::Here(),
    .addLocks = kLockBatch,
    .inherited = LmrClassInfo::kDelete,
};

}  // namespace

bool DocumentFilter::Matches(const DocumentRecord& record) const {
  return LmrAcceptsAny(flags, record.flags) && LmrAccepts(id, record.id) &&
         LmrAccepts(batchId, record.batchId);
}

LmrDocument::LmrDocument() : LmrRecord(kInfo) {}

ResultCode LmrDocument::Find() {
  if (filter.id == 0) return Finish("Find", FindNumber());
  // Open may not have seen the address. Without one the parent calls First, which comes back here.
  AccessByAddress(filter.id);
  return LmrRecord::Find();
}

ResultCode LmrDocument::First() {
  currentNumber = 1;
  return Finish("First", Find());
}

ResultCode LmrDocument::Last() { return Finish("Last", Find()); }

ResultCode LmrDocument::Next() {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): a plain step, even from nowhere.
  if (HasFilter()) return Finish("Next", LmrObject::Next());
  ++currentNumber;
  return Finish("Next", Find());
}

ResultCode LmrDocument::Prev() {
  if (filter.id == 0) {
    if (currentNumber <= 1) return LMR_NOT_FOUND;
    --currentNumber;
  }
  return Finish("Prev", Find());
}

ResultCode LmrDocument::Read() {
  ResultCode result = ReadStamped();
  if (result == kOk) result = GetMemberCount(pageCount_, kSetDocumentPages);
  return Finish("Read", result);
}

void LmrDocument::CopyRecord(const LmrDocument& other) {
  record = other.record;
  record.stamp = DocumentRecord::kStamp;
}

ResultCode LmrDocument::ChooseAccess() {
  if (filter.id != 0 || filter.batchId == 0) return AccessByAddress(filter.id);
  return AccessByOwner({kSetBatchDocuments, kRdmFirstBatchAddress}, kLockBatch);
}

ResultCode LmrDocument::CheckAdd(LmrCommit commit) {
  TARNEL_TRY(RequireWriteLocks(kLockBatch));
  TARNEL_TRY(RequireUpdateMode(commit));
  return Require(record.batchId != 0, kErrDocumentNoBatch);
}

LmrSets LmrDocument::Owners() const { return {{{kSetBatchDocuments, kRdmFirstBatchAddress}}}; }

ResultCode LmrDocument::FindNumber() {
  if (currentNumber == 0) return kOk;
  const auto key = os::BytesOf(currentNumber);
  const ScopedValue byNumber(
      access_,
      {.mode = Access::kByKey, .keyField = kKeyBDocNumber, .keyValue = {key.begin(), key.end()}});
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the parent would choose the access anew.
  return LmrObject::Find();
}

}  // namespace tarnel
