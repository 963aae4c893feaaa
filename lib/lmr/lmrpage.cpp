// LmrPage: the pages of a batch's documents.
#include "lib/lmr/lmrpage.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrPage",
    .type = kRecBPage,
    .source = SourceLine::Here(),
    .addLocks = kLockDocument,
    .deleteLocks = kLockDocument,
    .strictCommit = true,
    .inherited = LmrClassInfo::kSteps,
};

}  // namespace

bool PageFilter::Matches(const PageRecord& record) const {
  return LmrAccepts(category, record.category) && LmrAcceptsAny(flags, record.flags) &&
         LmrAccepts(pageId, record.pageId) && LmrAccepts(documentId, record.documentId);
}

LmrPage::LmrPage() : LmrRecord(kInfo) {}

ResultCode LmrPage::ChooseAccess() {
  return AccessByOwner({kSetDocumentPages, filter.documentId}, kLockDocument);
}

ResultCode LmrPage::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(RequireWriteLocks(kLockDocument));
  return Require(record.documentId != 0 && record.pageId != 0, kErrNoId);
}

ResultCode LmrPage::CheckDelete(LmrCommit /*commit*/) { return RequireWriteLocks(kLockDocument); }

LmrSets LmrPage::Owners() const { return {{{kSetDocumentPages, record.documentId}}}; }

}  // namespace tarnel
