// Choosing an index class and linking its key fields: the part that the documents' tab and the
// folders' tab share.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include <QObject>

#include "apps/vilinker/session.h"

class QComboBox;
class QLabel;
class QListWidget;
class QScrollBar;

namespace tarnel::vilinker {

inline constexpr std::string_view kLinksRequired =
    "An index class and at least one index field link is required.";

// The grid shows five key fields at a time. The one that is current in the list of key fields has
// the combo of index fields in place of its link's name.
class LinkEditor : public QObject {
 public:
  struct Controls {
    QComboBox* classes;
    QListWidget* keyFields;
    QWidget* grid;           // Gets the rows.
    QComboBox* indexFields;  // A child of `grid`.
    QScrollBar* scrollBar;
    const char* keyLabelName;  // For the rows' labels, which are numbered from 0.
    const char* linkLabelName;
  };

  // Failures are logged under `procedure`. `onChange` is called after each change by the user.
  LinkEditor(Session& session, const Controls& controls, std::string_view procedure,
             std::function<void()> onChange);

  void SetClasses(release::Items classes);
  void SetIndexFields(release::Items fields);

  // Brings a stored value up to date with the library and the class's index fields, and drops what
  // they no longer have. The user is told of a key field, and with `classGone` of the class.
  ResultCode Reconcile(release::LinkedClass& stored, std::string_view classGone);

  // Holds `value` even when its key fields cannot be listed.
  ResultCode Edit(release::LinkedClass value);
  const release::LinkedClass& value() const { return value_; }

 private:
  static constexpr int kRows = 5;

  struct Row {
    QLabel* key;
    QLabel* link;
  };

  bool eventFilter(QObject* watched, QEvent* event) override;

  void BuildGrid();
  void OnClassChosen(int index);
  void OnIndexFieldChosen(int index);
  void OnRowClicked(int row);
  void OnCurrentKeyField(int index);
  void OnScrolled(int first);
  bool RequireClass();
  void ShowClass();
  void Paint();
  const release::Item* LinkOf(int keyField) const;

  Session& session_;
  Controls controls_;
  std::string_view procedure_;
  std::function<void()> onChange_;
  std::array<Row, kRows> rows_{};

  release::Items classes_;
  release::Items indexFields_;
  release::Items keyFields_;
  release::LinkedClass value_;
};

}  // namespace tarnel::vilinker
