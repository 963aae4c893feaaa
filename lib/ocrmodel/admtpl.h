// Short look-ups and small changes in the administration records of the capture database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/lmr/lmrfld.h"
#include "lib/ocrmodel/lock_option.h"
#include "lib/ocrmodel/messages.h"
#include "lib/vlx/error.h"

namespace tarnel {

struct JobContext;

// An item for a combo box or a list box.
struct ListItem {
  bool operator==(const ListItem&) const = default;

  std::string text;
  int32_t data = 0;
};
using ListItems = std::vector<ListItem>;

// An index field of a class, as its field template describes it.
struct IndexField {
  bool operator==(const IndexField&) const = default;

  int32_t templateId = 0;
  std::string name;
  std::string text;
  int16_t dataType = 0;
  int16_t length = 0;
  int16_t decimals = 0;
};

// Classes of a field's LmrDataType.
inline constexpr int16_t kFieldTypeUnknown = -1;
constexpr bool IsNumericFieldType(int16_t type) {
  return type >= kSqlNumeric && type <= kSqlDouble;
}
constexpr bool IsCharacterFieldType(int16_t type) {
  return type == kSqlChar || type == kSqlVarChar;
}
constexpr bool IsDateOrTimeFieldType(int16_t type) { return type == kSqlDate || type == kSqlTime; }

// Keeps no database state between calls. A failure has been shown to the user when it is returned,
// except that of a close or of a scan's next step; single outputs are then left alone.
class CAdminTemplate {
 public:
  static constexpr int32_t kBlankInPath = 9999;

  explicit CAdminTemplate(const VlxEnvironment* environment, LmrLockMask lockMask = 0)
      : m_error(environment), m_lockMask(lockMask) {}

  ResultCode GetDocClassName(LmrDatabase* database, int32_t classId, std::string& name,
                             std::string* description = nullptr);

  // A failure is shown a second time, in a warning box.
  ResultCode GetBatchDirectory(LmrDatabase* database, int32_t classId, std::string& directory);
  ResultCode SetBatchDirectory(LmrDatabase* database, int32_t classId, std::string_view directory);

  // Answers whether the class's route holds the "Index" queue.
  ResultCode CheckDocClassQueues(LmrDatabase* database, int32_t classId);

  // Answers whether a batch of the class was found, and says how many in a warning box. It gives no
  // failure code: a check that fails refuses nothing.
  ResultCode WarnIfBatchesExist(LmrDatabase* database, int32_t classId);

  ResultCode GetFieldTemplateName(LmrDatabase* database, int32_t templateId, std::string& name,
                                  std::string* text = nullptr);

  // kFieldTypeUnknown after a failure.
  int16_t GetFieldType(LmrDatabase* database, int32_t templateId);

  // Replace `items` by the names of the class's index fields, or of all field templates, each with
  // its template's id.
  ResultCode FillIndexFieldCombo(LmrDatabase* database, int32_t classId, ListItems& items);
  ResultCode FillFieldTemplateCombo(LmrDatabase* database, ListItems& items);

  // Appends the class's index fields.
  ResultCode FillIndexFieldList(LmrDatabase* database, int32_t classId,
                                std::vector<IndexField>& fields);

  ResultCode CountIndexFields(LmrDatabase* database, int32_t classId, int16_t& total,
                              int16_t& numeric);

  // Answers whether the field template is an index field of the class.
  ResultCode DocClassIndexExists(LmrDatabase* database, int32_t classId, int32_t templateId);

  ResultCode GetProcessText(LmrDatabase* database, int32_t processId, std::string& text);

  // kOk when a processing queue of exactly that name exists, else kErrDatabaseStep.
  ResultCode FindProcessByName(LmrDatabase* database, std::string_view name);

  // 0 when the file exists, kBlankInPath when the path holds a blank, else a DOS error number.
  static int32_t CheckFile(std::string_view path);

  // Shows a box with the exclamation icon. A number other than 0 leads the text.
  static void ShowWarning(std::string_view text, int32_t number);

  // The index of the first item with exactly that text, or -1.
  static int FindComboString(const ListItems& items, std::string_view text);
  static int FindListString(const ListItems& items, std::string_view text) {
    return FindComboString(items, text);
  }

  VlxError m_error;
  LmrLockMask m_lockMask;  // See lock_option.h.

 private:
  JobContext Context(LmrDatabase* database);
};

}  // namespace tarnel
