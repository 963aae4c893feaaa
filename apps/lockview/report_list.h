// The list of a view: lines of columns, each standing for an entry of the user or the file table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QTreeWidget>

namespace tarnel::lockview {

class ReportList : public QTreeWidget {
  Q_OBJECT

 public:
  struct Line {
    int index;  // In the table.
    std::vector<std::string> cells;
  };

  explicit ReportList(QWidget* parent = nullptr);

  void SetHeadings(const std::vector<std::string>& headings);

  // Touches only the cells that differ, and keeps the scroll position. The selection stays with
  // its entry, and goes with it.
  void SetLines(const std::vector<Line>& lines);

  std::optional<int> SelectedIndex() const;

  // The first cell of the selected line; empty when there is none.
  std::string SelectedName() const;
};

}  // namespace tarnel::lockview
