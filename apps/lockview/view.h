// What the five views of the main window have in common.
#pragma once

#include <cstdint>
#include <string_view>

#include <QWidget>

#include "apps/lockview/report_list.h"
#include "apps/lockview/tables.h"

class QLabel;

namespace tarnel::lockview {

// The table indexes that the two single views are about.
struct Subjects {
  int user = -1;
  int file = -1;
};

class View : public QWidget {
 public:
  using QWidget::QWidget;

  virtual void Draw(const LmTables& tables, Subjects subjects) = 0;

  // Null when the view has no such list.
  virtual ReportList* userList() const { return nullptr; }
  virtual ReportList* fileList() const { return nullptr; }
};

// These leave a label alone that shows the value already.
void SetDlgItemTextChanged(QLabel* label, std::string_view text);
void SetDlgItemLong(QLabel* label, int64_t value);

// A list of the present users, or of the files in use: their names, or the columns of the report.
enum class Detail { kName, kReport };
void FillUserList(ReportList& list, const LmTables& tables, Detail detail);
void FillFileList(ReportList& list, const LmTables& tables, Detail detail);

}  // namespace tarnel::lockview
