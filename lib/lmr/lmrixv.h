// The validation record of a document class, which holds the path of its sample file.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// CLASSVAL.
struct [[gnu::packed]] ClassValidateRecord {
  LmrId docClassId = 0;
  int16_t reserved = 0;
  os::FixedText<250> text;
  uint8_t padding = 0;
};
static_assert(sizeof(ClassValidateRecord) == 258);
static_assert(offsetof(ClassValidateRecord, docClassId) == 0);
static_assert(offsetof(ClassValidateRecord, reserved) == 4);
static_assert(offsetof(ClassValidateRecord, text) == 6);
static_assert(offsetof(ClassValidateRecord, padding) == 257);

struct ClassValidateFilter {
  LmrId docClassId = 0;  // The key.

  bool operator==(const ClassValidateFilter&) const = default;
  bool Matches(const ClassValidateRecord& record) const;
};

// Add and Delete need the class.
class LmrClassValidate : public LmrRecord<ClassValidateRecord, ClassValidateFilter> {
 public:
  LmrClassValidate();

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
};

}  // namespace tarnel
