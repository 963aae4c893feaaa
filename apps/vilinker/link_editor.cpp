#include "apps/vilinker/link_editor.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include "platform/ui/text.h"

namespace tarnel::vilinker {
namespace {

using release::FieldLink;
using release::FindById;
using release::FindByName;
using release::Item;
using release::Items;

constexpr const char* kNoLink = "(None)";
enum Column { kKeyColumn, kLinkColumn };

void SetText(QLabel* label, const QString& text) {
  label->setText(text);
  // For a name that doesn't fit.
  label->setToolTip(text.isEmpty() ? text : "<nobr>" + text.toHtmlEscaped());
}

}  // namespace

LinkEditor::LinkEditor(Session& session, const Controls& controls, std::string_view procedure,
                       std::function<void()> onChange)
    : session_(session),
      controls_(controls),
      procedure_(procedure),
      onChange_(std::move(onChange)) {
  BuildGrid();
  controls_.indexFields->installEventFilter(this);
  connect(controls_.classes, &QComboBox::activated, this, &LinkEditor::OnClassChosen);
  connect(controls_.indexFields, &QComboBox::activated, this, &LinkEditor::OnIndexFieldChosen);
  connect(controls_.keyFields, &QListWidget::currentRowChanged, this,
          &LinkEditor::OnCurrentKeyField);
  connect(controls_.scrollBar, &QScrollBar::valueChanged, this, &LinkEditor::OnScrolled);
}

void LinkEditor::BuildGrid() {
  constexpr int kColumnCharacters = 32;
  constexpr int kIndent = 3;
  QWidget* const grid = controls_.grid;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins({});
  layout->setVerticalSpacing(2);
  for (const Column column : {kKeyColumn, kLinkColumn}) {
    layout->setColumnStretch(column, 1);
    layout->setColumnMinimumWidth(column,
                                  grid->fontMetrics().averageCharWidth() * kColumnCharacters);
  }

  // The columns keep their widths whatever names are scrolled into them.
  controls_.indexFields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  const auto addLabel = [&](const char* name, int row, Column column) {
    auto* label = new QLabel(grid);
    label->setObjectName(name + QString::number(row));
    label->setTextFormat(Qt::PlainText);
    label->setIndent(kIndent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->installEventFilter(this);
    layout->addWidget(label, row, column);
    return label;
  };
  for (int row = 0; row < kRows; ++row) {
    rows_[row] = {addLabel(controls_.keyLabelName, row, kKeyColumn),
                  addLabel(controls_.linkLabelName, row, kLinkColumn)};
    layout->setRowMinimumHeight(row, controls_.indexFields->sizeHint().height());
  }
  controls_.scrollBar->setPageStep(kRows);
}

void LinkEditor::SetClasses(Items classes) {
  classes_ = std::move(classes);
  controls_.classes->clear();
  for (const Item& each : classes_) controls_.classes->addItem(ui::ToQt(each.name));
  ShowClass();
}

void LinkEditor::SetIndexFields(Items fields) {
  indexFields_ = std::move(fields);
  controls_.indexFields->clear();
  controls_.indexFields->addItem(kNoLink, 0);
  for (const Item& each : indexFields_) {
    controls_.indexFields->addItem(ui::ToQt(each.name), each.id);
  }
}

ResultCode LinkEditor::Reconcile(release::LinkedClass& stored, std::string_view classGone) {
  const Item* indexClass = FindByName(classes_, stored.indexClass.name);
  if (indexClass == nullptr) {
    if (!stored.indexClass.empty()) Inform(classGone);
    stored = {};
    return kOk;
  }
  Items keyFields;
  TARNEL_TRY(session_.RSetup1.ListKeyFields(indexClass->name, keyFields));

  release::LinkedClass current{*indexClass};
  bool keyFieldGone = false;
  for (const FieldLink& link : stored.links) {
    const Item* keyField = FindByName(keyFields, link.keyField.name);
    const Item* indexField = FindById(indexFields_, link.indexField.id);
    if (keyField == nullptr) {
      keyFieldGone = true;
    } else if (indexField != nullptr) {
      current.links.push_back({*keyField, *indexField});
    }
  }
  if (keyFieldGone) Inform("VisualInfo key field no longer exists.");
  stored = std::move(current);
  return kOk;
}

ResultCode LinkEditor::Edit(release::LinkedClass value) {
  value_ = std::move(value);
  keyFields_.clear();
  const ResultCode result = session_.Trap(procedure_, [this] {
    if (value_.indexClass.empty()) return kOk;
    return session_.RSetup1.ListKeyFields(value_.indexClass.name, keyFields_);
  });

  ShowClass();
  controls_.keyFields->clear();
  for (const Item& each : keyFields_) controls_.keyFields->addItem(ui::ToQt(each.name));
  controls_.scrollBar->setRange(0, std::max(0, controls_.keyFields->count() - kRows));
  controls_.keyFields->setCurrentRow(0);
  Paint();
  return result;
}

void LinkEditor::OnClassChosen(int index) {
  const Item chosen = classes_[index];
  if (chosen.name == value_.indexClass.name) return;
  if (!value_.links.empty() &&
      Ask("This will cause all links to be broken.  Continue?") != os::BoxAnswer::kYes) {
    ShowClass();
    return;
  }
  Edit({chosen});
  onChange_();
}

void LinkEditor::OnIndexFieldChosen(int index) {
  const int keyField = controls_.keyFields->currentRow();
  if (RequireClass() && keyField >= 0) {
    const Item* chosen = FindById(indexFields_, controls_.indexFields->itemData(index).toInt());
    std::vector<FieldLink> links;
    for (int i = 0; i < std::ssize(keyFields_); ++i) {
      const Item* indexField = i == keyField ? chosen : LinkOf(i);
      if (indexField != nullptr) links.push_back({keyFields_[i], *indexField});
    }
    if (links != value_.links) {
      value_.links = std::move(links);
      onChange_();
    }
  }
  Paint();
}

void LinkEditor::OnRowClicked(int row) {
  const int keyField = controls_.scrollBar->value() + row;
  if (!RequireClass() || keyField >= std::ssize(keyFields_)) return;
  controls_.keyFields->setCurrentRow(keyField);
  controls_.indexFields->setFocus();
}

// These two keep the current key field within the rows that are shown.
void LinkEditor::OnCurrentKeyField(int index) {
  QScrollBar* const scrollBar = controls_.scrollBar;
  scrollBar->setValue(std::clamp(scrollBar->value(), index - kRows + 1, index));
  Paint();
}

void LinkEditor::OnScrolled(int first) {
  const int current = controls_.keyFields->currentRow();
  if (current >= 0) {
    controls_.keyFields->setCurrentRow(std::clamp(current, first, first + kRows - 1));
  }
  Paint();
}

bool LinkEditor::eventFilter(QObject* watched, QEvent* event) {
  // Also over the combo, which moves under the pointer as the rows scroll and would change its
  // link.
  if (event->type() == QEvent::Wheel) {
    QCoreApplication::sendEvent(controls_.scrollBar, event);
    return true;
  }
  if (event->type() != QEvent::MouseButtonRelease || !controls_.grid->isEnabled()) return false;
  for (int row = 0; row < kRows; ++row) {
    if (watched == rows_[row].key || watched == rows_[row].link) OnRowClicked(row);
  }
  return false;
}

bool LinkEditor::RequireClass() {
  if (value_.indexClass.empty()) Refuse("Please select a class before linking fields.");
  return !value_.indexClass.empty();
}

void LinkEditor::ShowClass() {
  controls_.classes->setCurrentIndex(controls_.classes->findText(ui::ToQt(value_.indexClass.name)));
}

void LinkEditor::Paint() {
  const int first = controls_.scrollBar->value();
  const int edited = std::clamp(controls_.keyFields->currentRow() - first, 0, kRows - 1);
  for (int row = 0; row < kRows; ++row) {
    const int keyField = first + row;
    const bool used = keyField < std::ssize(keyFields_);
    const Item* link = LinkOf(keyField);
    const QString unlinked = used || keyFields_.empty() ? kNoLink : "";
    SetText(rows_[row].key, used ? ui::ToQt(keyFields_[keyField].name) : "");
    SetText(rows_[row].link, link != nullptr ? ui::ToQt(link->name) : unlinked);
    rows_[row].link->setVisible(row != edited);
  }

  QComboBox* const combo = controls_.indexFields;
  const Item* link = LinkOf(first + edited);
  combo->setCurrentIndex(combo->findData(link != nullptr ? link->id : 0));
  auto* layout = static_cast<QGridLayout*>(controls_.grid->layout());
  layout->removeWidget(combo);
  layout->addWidget(combo, edited, kLinkColumn);
}

const Item* LinkEditor::LinkOf(int keyField) const {
  if (keyField >= std::ssize(keyFields_)) return nullptr;
  for (const FieldLink& link : value_.links) {
    if (link.keyField.name == keyFields_[keyField].name) return &link.indexField;
  }
  return nullptr;
}

}  // namespace tarnel::vilinker
