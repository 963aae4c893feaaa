/*
 * Turns the tables into text for labels and report lists. Both list fillers walk a table by index,
 * skip the entries not in use and hand over all lines at once. Each line carries its table index,
 * because row numbers no longer match the table once an entry is skipped.
 */
#include "apps/lockview/view.h"

#include <string>
#include <vector>

#include <QLabel>

#include "platform/ui/text.h"

namespace tarnel::lockview {

void SetDlgItemTextChanged(QLabel* label, std::string_view text) {
  label->setTextFormat(Qt::PlainText);  // Other programs choose their own names.
  label->setText(ui::ToQt(text));
}

void SetDlgItemLong(QLabel* label, int64_t value) {
  SetDlgItemTextChanged(label, std::to_string(value));
}

void FillUserList(ReportList& list, const LmTables& tables, Detail detail) {
  std::vector<ReportList::Line> lines;
  for (int index = 0; index < tables.dimensions().activeUsers; ++index) {
    const LmUserEntry user = tables.User(index);
    if (!IsPresent(user)) continue;
    lines.push_back(
        {index,
         {user.name.str(), std::to_string(user.queueCount), std::to_string(user.timeoutsLeft),
          std::string(StatusWord(user)), std::string(RecoveringWord(user)), user.logFile.str()}});
    // The name is the first cell, so it is the one that stays.
    if (detail == Detail::kName) lines.back().cells.resize(1);
  }
  list.SetLines(lines);
}

void FillFileList(ReportList& list, const LmTables& tables, Detail detail) {
  std::vector<ReportList::Line> lines;
  for (int index = 0; index < tables.dimensions().openFiles; ++index) {
    const LmFileEntry file = tables.File(index);
    if (!file.InUse()) continue;
    // REL.DAT, locked once with 'w' by ANN while BOB waits, gives the cells REL.DAT, w, 1, ANN and
    // BOB.
    lines.push_back(
        {index,
         {file.name.str(), std::string(1, file.lockType), std::to_string(file.lockCount),
          tables.HolderName(index), tables.WaitingList(index)}});
    if (detail == Detail::kName) lines.back().cells.resize(1);
  }
  list.SetLines(lines);
}

}  // namespace tarnel::lockview
