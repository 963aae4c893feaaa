// The index-field values of a batch's documents, in its private database.
#pragma once

#include <string>
#include <string_view>

#include "lib/lmr/lmrfld.h"
#include "lib/lmr/lmrrec.h"

namespace tarnel {

// BFIELD: a member of its document's set. The data type of the field's template says which slot
// holds the value. The reserved fields belong to other programs of the product.
struct [[gnu::packed]] BatchFieldRecord {
  int32_t valueId = 0;  // Chosen by the caller.
  LmrId fieldId = 0;
  LmrId documentId = 0;
  int32_t reserved1[6] = {};
  int32_t integerValue = 0;
  double doubleValue = 0;
  float realValue = 0;
  int16_t valueSet = 0;
  int16_t reserved2[4] = {};
  os::FixedText<250> textValue;  // Also the stored form of a decimal number, a date or a time.
  os::FixedText<80> reservedText;
};
static_assert(sizeof(BatchFieldRecord) == 394);
static_assert(offsetof(BatchFieldRecord, valueId) == 0);
static_assert(offsetof(BatchFieldRecord, fieldId) == 4);
static_assert(offsetof(BatchFieldRecord, documentId) == 8);
static_assert(offsetof(BatchFieldRecord, reserved1) == 12);
static_assert(offsetof(BatchFieldRecord, integerValue) == 36);
static_assert(offsetof(BatchFieldRecord, doubleValue) == 40);
static_assert(offsetof(BatchFieldRecord, realValue) == 48);
static_assert(offsetof(BatchFieldRecord, valueSet) == 52);
static_assert(offsetof(BatchFieldRecord, reserved2) == 54);
static_assert(offsetof(BatchFieldRecord, textValue) == 62);
static_assert(offsetof(BatchFieldRecord, reservedText) == 313);

struct BatchFieldFilter {
  int32_t valueId = 0;
  LmrId documentId = 0;  // Needs kLockDocument in the mask of an object that holds its locks.
  LmrId fieldId = 0;

  bool operator==(const BatchFieldFilter&) const = default;
  bool Matches(const BatchFieldRecord& record) const;
};

struct BatchFieldInfo {
  LmrDataType dataType{};
  int16_t length = 0;
  int16_t decimals = 0;
};

// Add needs all three ids. Opened for update, the object needs kLockDocument in its write mask for
// Add and Delete.
class LmrBatchField : public LmrRecord<BatchFieldRecord, BatchFieldFilter> {
 public:
  LmrBatchField();

  // These three read the field's template, so the object must be open, and needs
  // kLockFieldTemplate in its mask if it holds its locks. Only dates and times use the picture.

  // A failure leaves `info` zero.
  ResultCode GetFieldInfo(BatchFieldInfo& info);

  // Changes the record in memory. An empty text, and any failure, leave it without a value. A text
  // that is refused aborts no transaction. Integer and floating-point fields take the number that
  // the text starts with, or 0, and refuse only one that is out of their range.
  ResultCode SetValue(std::string_view text, std::string_view picture = {}, bool report = true);

  // Empty when there is no value, and after a failure, which GetError then tells.
  std::string GetValue(std::string_view picture = {});

  // These take the text slot for a date or a time, whatever the template says. Without `report`, a
  // failure is logged but not recorded.
  ResultCode SetDateValue(std::string_view text, std::string_view picture, bool report = true);
  ResultCode SetTimeValue(std::string_view text, std::string_view picture, bool report = true);
  std::string GetDateValue(std::string_view picture = {}) const;
  std::string GetTimeValue(std::string_view picture = {}) const;

  void CopyRecord(const LmrBatchField& other) { record = other.record; }

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode CheckDelete(LmrCommit commit) override;
  LmrSets Owners() const override;

  ResultCode ReadTemplate(BatchFieldInfo& info);
  ResultCode FromText(const BatchFieldInfo& info, std::string_view text, std::string_view picture,
                      bool report);
  ResultCode ToText(const BatchFieldInfo& info, std::string_view picture, std::string& text) const;
  ResultCode StoreDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                           bool report);
};

}  // namespace tarnel
