// LmrBatchField: index-field values, and their conversion from and to text.
#include "lib/lmr/lmrbatv.h"

#include <array>
#include <charconv>
#include <optional>

#include "lib/vlx/number_text.h"

namespace tarnel {
namespace {

// The locks named here are the ones that CheckAdd, CheckDelete and ChooseAccess ask for; a change
// has to be made in all of them.
constexpr LmrClassInfo kInfo = {
    .name = "LmrBatchField",
    .type = kRecBField,
    .source = SourceLine::Here(),
    .addLocks = kLockDocument,
    .deleteLocks = kLockDocument,
    .strictCommit = true,
    .inherited = LmrClassInfo::kSteps,
};

constexpr size_t kTextSize = sizeof(BatchFieldRecord::textValue);
// Reported by ReadTemplate for the integer types, whose template length and decimals are not used.
constexpr int16_t kIntegerLength = 15;
constexpr int kDoublePrecision = 15;
constexpr int kRealPrecision = 6;

// The number that `text` starts with, or 0; nothing when it is out of range. Like the next
// function it is independent of the C locale, which a program with windows sets to the user's.
template <typename Number>
std::optional<Number> LeadingNumber(std::string_view text) {
  text = os::Trim(text);
  const size_t signs = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
  // The first digit or point must follow the optional sign directly. "-12ab" passes and gives -12,
  // while "abc", "-" and an empty text give 0 without an error.
  if (text.find_first_of("0123456789.") != signs) return Number{};  // Neither "inf" nor "+-1".
  // std::from_chars accepts a minus sign but no plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);

  Number number{};
  const std::errc error = std::from_chars(text.data(), text.data() + text.size(), number).ec;
  // Only overflow is an error: "3000000000" gives nothing for an int32_t. For a text such as ".5"
  // read as an integer, from_chars finds no number and leaves the 0.
  if (error == std::errc::result_out_of_range) return std::nullopt;
  return number;
}

std::string Scientific(double number, int precision) {
  std::array<char, 32> text{};
  // std::to_chars writes no terminating zero, so the string is built from the start and the
  // returned end. With precision 6, 12.5 becomes "1.250000e+01". The longest double at precision
  // 15 takes 23 characters and fits.
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number,
                                     std::chars_format::scientific, precision)
                           .ptr};
}

}  // namespace

bool BatchFieldFilter::Matches(const BatchFieldRecord& record) const {
  return LmrAccepts(valueId, record.valueId) && LmrAccepts(documentId, record.documentId) &&
         LmrAccepts(fieldId, record.fieldId);
}

LmrBatchField::LmrBatchField() : LmrRecord(kInfo) {}

ResultCode LmrBatchField::GetFieldInfo(BatchFieldInfo& info) {
  info = {};
  return Finish("GetFieldInfo", ReadTemplate(info));
}

// Clears the old value first, so a refused text leaves the field unset instead of keeping what it
// had. An empty text stops there and succeeds, even on an object that is not open. Any other text
// needs the field's template, and FromText then fills the one member that suits the type.
ResultCode LmrBatchField::SetValue(std::string_view text, std::string_view picture, bool report) {
  const std::string wanted(text);  // `text` may point into the record.
  record.valueSet = 0;
  record.textValue = "";
  record.integerValue = 0;
  record.doubleValue = 0;
  record.realValue = 0;
  if (wanted.empty()) return kOk;

  BatchFieldInfo info;
  TARNEL_TRY(Finish("SetValue", GetFieldInfo(info)));
  const ResultCode result = SetRdmError(FromText(info, wanted, picture, report));
  record.valueSet = result == kOk ? 1 : 0;
  // Only an unknown data type is finished under this method's name; a bad number or date goes back
  // to the caller as it is.
  return result == kErrBadDataType ? Finish("SetValue", result) : result;
}

// An unset value and a failed conversion both give an empty text. The failure is told apart only
// by the error that Finish records.
std::string LmrBatchField::GetValue(std::string_view picture) {
  std::string text;
  if (record.valueSet == 0) return text;

  BatchFieldInfo info;
  ResultCode result = GetFieldInfo(info);
  if (result == kOk) result = SetRdmError(ToText(info, picture, text));
  Finish("GetValue", result);
  return text;
}

// Goes straight to the text member without reading the template, so the object need not be open.
// valueSet stays as it was; SetValue is what maintains it.
ResultCode LmrBatchField::SetDateValue(std::string_view text, std::string_view picture,
                                       bool report) {
  return Finish("SetDateValue", StoreDateTime(text, picture, PictureKind::kDate, report));
}

ResultCode LmrBatchField::SetTimeValue(std::string_view text, std::string_view picture,
                                       bool report) {
  return Finish("SetTimeValue", StoreDateTime(text, picture, PictureKind::kTime, report));
}

std::string LmrBatchField::GetDateValue(std::string_view picture) const {
  return LmrFormatDateTime(record.textValue, picture, PictureKind::kDate);
}

std::string LmrBatchField::GetTimeValue(std::string_view picture) const {
  return LmrFormatDateTime(record.textValue, picture, PictureKind::kTime);
}

// Reaches the values through the document that the filter names, whereas Owners uses the document
// in the record.
ResultCode LmrBatchField::ChooseAccess() {
  return AccessByOwner({kSetDocumentFields, filter.documentId}, kLockDocument);
}

// The first failing check decides the result: a record without any ids reports kErrValueNoId.
ResultCode LmrBatchField::CheckAdd(LmrCommit /*commit*/) {
  TARNEL_TRY(RequireWriteLocks(kLockDocument));
  TARNEL_TRY(Require(record.valueId != 0, kErrValueNoId));
  TARNEL_TRY(Require(record.documentId != 0, kErrValueNoDocument));
  return Require(record.fieldId != 0, kErrValueNoField);
}

ResultCode LmrBatchField::CheckDelete(LmrCommit /*commit*/) {
  return RequireWriteLocks(kLockDocument);
}

LmrSets LmrBatchField::Owners() const { return {{{kSetDocumentFields, record.documentId}}}; }

// Looks up the field's template with a second record object on the same connection and in the same
// open mode. It therefore reads within this object's transaction and under the locks this object
// holds.
ResultCode LmrBatchField::ReadTemplate(BatchFieldInfo& info) {
  TARNEL_TRY(Require(record.fieldId != 0, kErrNoFieldId));
  TARNEL_TRY(Require(IsOpen(), kErrNotOpen));
  TARNEL_TRY(RequireLocks(kLockFieldTemplate));

  LmrFieldTemplate field;
  field.filter.id = record.fieldId;
  // Hands the held locks over, so that the template's own checks accept them.
  if (IsReadOnly()) field.readMask = readMask;
  if (IsTransactional()) field.writeMask = writeMask;
  TARNEL_TRY(Adopt(field, field.Open(*connection(), openMode())));

  // No guard: the locks and the transaction are this object's to end.
  ResultCode result = field.Find();
  if (result == kOk) result = field.Read();
  // In normal mode nothing outlasts the lookup and the close ends it. In the other modes the
  // transaction belongs to this object and must stay open, or a caller's pending writes would end
  // with it.
  const ResultCode closed = field.Close(openMode() == kOpenNormal ? kCloseEnd : kCloseKeep);
  TARNEL_TRY(Require(result != LMR_NOT_FOUND, kErrNoFieldId));
  // An error from finding or reading comes before one from closing, which counts only when both
  // succeeded.
  TARNEL_TRY(Adopt(field, result != kOk ? result : closed));

  const LmrDataType type = field.record.dataType;
  info = type == kSqlInteger || type == kSqlSmallInt
             ? BatchFieldInfo{type, kIntegerLength, 0}
             : BatchFieldInfo{type, field.record.length, field.record.decimals};
  return kOk;
}

ResultCode LmrBatchField::FromText(const BatchFieldInfo& info, std::string_view text,
                                   std::string_view picture, bool report) {
  const auto outcome = [](bool accepted) { return accepted ? kOk : kErrBadNumber; };
  switch (info.dataType) {
    case kSqlChar:
    case kSqlVarChar:
      record.textValue = text;
      return kOk;
    case kSqlNumeric:
    case kSqlDecimal: {
      // Stores the number in the form the template asks for; with two decimals, "12.5" reads back
      // as "12.50". A text that does not fit empties the member and gives kErrBadNumber.
      const auto stored = VlxParseNumber(text, info.length, info.decimals, kTextSize);
      record.textValue = stored.value_or("");
      return outcome(stored.has_value());
    }
    case kSqlInteger:
    case kSqlSmallInt: {
      // Lenient about what follows the number: "12.7" stores 12 and "abc" stores 0, both accepted.
      // Only a value out of range is refused.
      const auto number = LeadingNumber<int32_t>(text);
      record.integerValue = number.value_or(0);
      return outcome(number.has_value());
    }
    case kSqlFloat:
    case kSqlDouble: {
      const auto number = LeadingNumber<double>(text);
      record.doubleValue = number.value_or(0);
      return outcome(number.has_value());
    }
    case kSqlReal: {
      const auto number = LeadingNumber<float>(text);
      record.realValue = number.value_or(0);
      return outcome(number.has_value());
    }
    case kSqlDate:
      return StoreDateTime(text, picture, PictureKind::kDate, report);
    case kSqlTime:
      return StoreDateTime(text, picture, PictureKind::kTime, report);
    default:
      return kErrBadDataType;
  }
}

ResultCode LmrBatchField::ToText(const BatchFieldInfo& info, std::string_view picture,
                                 std::string& text) const {
  switch (info.dataType) {
    case kSqlChar:
    case kSqlVarChar:
      text = record.textValue;
      return kOk;
    case kSqlNumeric:
    case kSqlDecimal:
      text = VlxFormatNumber(record.textValue, info.length, info.decimals, kTextSize).value_or("");
      // A failed conversion has become an empty text by now, so empty means a bad number here.
      return text.empty() ? kErrBadNumber : kOk;
    case kSqlInteger:
    case kSqlSmallInt:
      text = std::to_string(record.integerValue);
      return kOk;
    case kSqlFloat:
    case kSqlDouble:
      text = Scientific(record.doubleValue, kDoublePrecision);
      return kOk;
    case kSqlReal:
      text = Scientific(record.realValue, kRealPrecision);
      return kOk;
    case kSqlDate:
      text = GetDateValue(picture);
      return kOk;
    case kSqlTime:
      text = GetTimeValue(picture);
      return kOk;
    default:
      return kErrBadDataType;
  }
}

ResultCode LmrBatchField::StoreDateTime(std::string_view text, std::string_view picture,
                                        PictureKind kind, bool report) {
  const ResultCode result = LmrParseDateTime(text, picture, kind, record.textValue);
  // The caller gets the result either way; `report` decides only whether it passes through
  // SetRdmError here.
  return report ? SetRdmError(result) : result;
}

}  // namespace tarnel
