/*
 * Shows table entries as rows and refreshes them in place. Rows are reused by position, so a row
 * may come to stand for another entry; the table index stored with each row lets SetLines find the
 * selected entry again.
 */
#include "apps/lockview/report_list.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>

#include "platform/ui/text.h"

namespace tarnel::lockview {
namespace {

constexpr int kIndexRole = Qt::UserRole;

int IndexOf(const QTreeWidgetItem* item) { return item->data(0, kIndexRole).toInt(); }

}  // namespace

ReportList::ReportList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setHeaderHidden(true);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ReportList::SetHeadings(const std::vector<std::string>& headings) {
  QStringList labels;
  for (const std::string& heading : headings) labels.push_back(ui::ToQt(heading));
  setHeaderLabels(labels);
  setHeaderHidden(false);
}

void ReportList::SetLines(const std::vector<Line>& lines) {
  // Read before the rows are rewritten, because Qt's selection belongs to the row and not to the
  // entry.
  const std::optional<int> selected = SelectedIndex();
  const int top = verticalScrollBar()->value();
  const int count = static_cast<int>(lines.size());

  while (topLevelItemCount() > count) delete topLevelItem(topLevelItemCount() - 1);
  for (int row = 0; row < count; ++row) {
    // A new item given the tree as parent appends itself and is owned by the tree.
    QTreeWidgetItem* item =
        row < topLevelItemCount() ? topLevelItem(row) : new QTreeWidgetItem(this);
    item->setData(0, kIndexRole, lines[row].index);
    for (int column = 0; const std::string& cell : lines[row].cells) {
      item->setText(column++, ui::ToQt(cell));  // An equal text is not drawn again.
    }
  }

  // If entry 0 goes while entry 5 is selected, row 5 now holds index 6. The comparison fails, and
  // the search finds entry 5 in row 4.
  if (SelectedIndex() == selected) return;
  const auto line = std::ranges::find(lines, selected, &Line::index);
  if (line == lines.end()) {
    clearSelection();
  } else {
    setCurrentItem(topLevelItem(static_cast<int>(line - lines.begin())));
  }
  // Setting the current item can scroll it into view, so the old position is put back.
  verticalScrollBar()->setValue(top);
}

std::optional<int> ReportList::SelectedIndex() const {
  // The selection is asked, not the current item, which clearSelection leaves in place.
  const QList<QTreeWidgetItem*> items = selectedItems();
  return items.empty() ? std::nullopt : std::optional(IndexOf(items.front()));
}

std::string ReportList::SelectedName() const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  return items.empty() ? "" : ui::FromQt(items.front()->text(0));
}

}  // namespace tarnel::lockview
