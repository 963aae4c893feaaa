// What the indexing header and the full-text header have in common: how one is added, and the
// template selection that ties its class to it.
#pragma once

#include <cstdint>
#include <string>

#include "lib/ocrmodel/record_job.h"

namespace tarnel {

// The class's name for a header that is being added; empty, and reported, when the class cannot be
// found. A failure that has cost the transaction is returned.
ResultCode GetSubHeaderName(const JobContext& context, int32_t docClassId, std::string& name);

// Adds the record of `header`, which is open for update, for the class, and closes it. Its id is
// then in the record. `context` has a lock option that covers the document classes.
template <typename Object>
ResultCode AddSubHeader(RecordJob<Object>& header, const JobContext& context, int32_t docClassId) {
  header->docClassId = docClassId;
  TARNEL_TRY(header.Add());

  // Only now: a look-up as the first step would make the connection's lock set one for reading.
  std::string name;
  TARNEL_TRY(GetSubHeaderName(context, docClassId, name));
  header->className = name;
  TARNEL_TRY(header.Write());
  return header.Close();
}

// Each program's own reports for a template selection start from these.
inline constexpr StepReports kSelectionReports{.open = kErrSelectionOpen,
                                               .missing = kErrSelectionFind,
                                               .find = kErrSelectionFind,
                                               .read = kErrSelectionRead,
                                               .add = kErrSelectionAdd,
                                               .remove = kErrSelectionDelete};

// Adds the selection unless it is stored already.
ResultCode SaveTemplateSelection(const JobContext& context, const StepReports& reports,
                                 int32_t docClassId, int32_t headerId,
                                 SourceLine where = SourceLine::Here());

ResultCode DeleteTemplateSelection(const JobContext& context, int32_t docClassId, int32_t headerId,
                                   SourceLine where = SourceLine::Here());

}  // namespace tarnel
