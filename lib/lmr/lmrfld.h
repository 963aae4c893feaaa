// Field templates: the name and type of an index field.
#pragma once

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// The ODBC SQL data types.
enum LmrDataType : int16_t {
  kSqlChar = 1,
  kSqlNumeric = 2,
  kSqlDecimal = 3,
  kSqlInteger = 4,
  kSqlSmallInt = 5,
  kSqlFloat = 6,
  kSqlReal = 7,
  kSqlDouble = 8,
  kSqlDate = 9,
  kSqlTime = 10,
  kSqlTimestamp = 11,
  kSqlVarChar = 12,
  kSqlNotSet = kLmrNotSet,
};

// FIELDTPL.
struct [[gnu::packed]] FieldTemplateRecord {
  static constexpr int32_t kStamp = 0x009BAFA0;

  LmrId id = 0;
  int32_t stamp = 0;
  LmrDataType dataType = kSqlNotSet;
  int16_t length = 0;
  int16_t decimals = 0;
  os::FixedText<32> name;
  os::FixedText<80> text;
};
static_assert(sizeof(FieldTemplateRecord) == 128);
static_assert(offsetof(FieldTemplateRecord, id) == 0);
static_assert(offsetof(FieldTemplateRecord, stamp) == 4);
static_assert(offsetof(FieldTemplateRecord, dataType) == 8);
static_assert(offsetof(FieldTemplateRecord, length) == 10);
static_assert(offsetof(FieldTemplateRecord, decimals) == 12);
static_assert(offsetof(FieldTemplateRecord, name) == 14);
static_assert(offsetof(FieldTemplateRecord, text) == 47);

struct FieldTemplateFilter {
  LmrId id = 0;  // The address.
  os::FixedText<32> name;

  bool operator==(const FieldTemplateFilter&) const = default;
  bool Matches(const FieldTemplateRecord& record) const;
};

// Add needs the data type, and leaves the new template's id in the record. Delete also takes the
// field out of every class; opened for update, the object needs kLockDocClassIndex in its write
// mask for that.
class LmrFieldTemplate : public LmrRecord<FieldTemplateRecord, FieldTemplateFilter> {
 public:
  LmrFieldTemplate();

  // Takes a field out of every class.
  ResultCode UpdateRelation(LmrId fieldId, LmrCommit commit);

  std::string_view GetName() const { return record.name; }
  std::string_view GetText() const { return record.text; }

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
  ResultCode DeleteDependents() override;
};

}  // namespace tarnel
