// The index fields of document classes.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// DCIX: joins a class to a field template, and is a member of a set of each.
struct [[gnu::packed]] DocClassIndexRecord {
  LmrId docClassId = 0;
  LmrId fieldId = 0;
};
static_assert(sizeof(DocClassIndexRecord) == 8);
static_assert(offsetof(DocClassIndexRecord, docClassId) == 0);
static_assert(offsetof(DocClassIndexRecord, fieldId) == 4);

// The fields of a class are read under a lock on the templates too, and the uses of a template
// under one on the classes. A class or template that does not exist fails the first step.
struct DocClassIndexFilter {
  LmrId docClassId = 0;
  LmrId fieldId = 0;

  bool operator==(const DocClassIndexFilter&) const = default;
  bool Matches(const DocClassIndexRecord& record) const;
};

// Add needs both ids. Add and Delete lock kLockClassFields.
class LmrDocClassIndex : public LmrRecord<DocClassIndexRecord, DocClassIndexFilter> {
 public:
  LmrDocClassIndex();

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
  LmrSets Owners() const override;
};

}  // namespace tarnel
