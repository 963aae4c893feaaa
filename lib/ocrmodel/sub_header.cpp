#include "lib/ocrmodel/sub_header.h"

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/admtpl.h"

namespace tarnel {

ResultCode GetSubHeaderName(const JobContext& context, int32_t docClassId, std::string& name) {
  const ResultCode result = CAdminTemplate(nullptr, context.lockOption)
                                .GetDocClassName(&context.database, docClassId, name);
  return context.database.IsTransactionOpen() ? kOk : result;
}

ResultCode SaveTemplateSelection(const JobContext& context, const StepReports& reports,
                                 int32_t docClassId, int32_t headerId, SourceLine where) {
  RecordJob<LmrOcrTemplateSelection> selection(context, reports, {docClassId, headerId}, where);
  bool found = false;
  TARNEL_TRY(selection.Open(kOpenUpdate, kLockOcrSetup));
  TARNEL_TRY(selection.Look(found));
  if (!found) {
    *selection = {.docClassId = docClassId, .headerId = headerId};
    TARNEL_TRY(selection.Add());
  }
  return selection.Close();
}

ResultCode DeleteTemplateSelection(const JobContext& context, int32_t docClassId, int32_t headerId,
                                   SourceLine where) {
  RecordJob<LmrOcrTemplateSelection> selection(context, kSelectionReports, {docClassId, headerId},
                                               where);
  TARNEL_TRY(selection.FetchForUpdate(kLockOcrSetup));
  TARNEL_TRY(selection.Delete());
  return selection.Close();
}

}  // namespace tarnel
