/*
 * Takes a list of 100 lines through a renaming, a removal above the selected entry and the removal
 * of that entry itself, checking the selection after each step and the scroll position at the end.
 */
#include "apps/lockview/report_list.h"

#include <QCoreApplication>
#include <QScrollBar>

#include "tests/support/widgets.h"

namespace tarnel::lockview {
namespace {

TEST(ReportListTest, RefreshTouchesOnlyWhatChangedAndKeepsSelectionAndScrollPosition) {
  std::vector<ReportList::Line> lines;
  lines.reserve(100);
  for (int index = 0; index < 100; ++index) lines.push_back({index, {"U" + std::to_string(index)}});
  ReportList list;
  list.SetLines(lines);
  test::Show(list);
  test::ClickItem(&list, "U5");
  list.verticalScrollBar()->setValue(40);

  std::vector<int> changedRows;
  // Connected after the first fill, so that only the refresh is recorded.
  QObject::connect(list.model(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& cell) { changedRows.push_back(cell.row()); });
  lines[5].cells = {"renamed"};
  list.SetLines(lines);
  EXPECT_EQ(changedRows, std::vector{5});
  EXPECT_EQ(list.SelectedName(), "renamed");

  // Kill User acts on the selection, so it must never slide onto a neighbour.
  lines.erase(lines.begin());
  list.SetLines(lines);
  EXPECT_EQ(list.SelectedName(), "renamed");
  // With entry 0 gone, entry 5 stands at position 4, so this removes the selected one.
  lines.erase(lines.begin() + 4);
  list.SetLines(lines);
  EXPECT_EQ(list.SelectedIndex(), std::nullopt);

  // Qt may put off layout and scrolling to the event loop, so the position counts only after this.
  QCoreApplication::processEvents();
  EXPECT_EQ(list.verticalScrollBar()->value(), 40);
  EXPECT_EQ(list.topLevelItemCount(), 98);
}

}  // namespace
}  // namespace tarnel::lockview
