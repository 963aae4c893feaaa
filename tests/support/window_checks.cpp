/*
 * Looks for faults that a user of a window would meet: clipped controls, mnemonics that clash or
 * lead nowhere, and controls that Tab cannot reach. Each of these checks goes through the visible
 * controls and returns a text for every fault, so an empty list means that none was found. They
 * act on the live window: ClippedControls changes its font and size for a while, and TabStops
 * activates it and moves the focus.
 */
#include "tests/support/window_checks.h"

#include <algorithm>
#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <gmock/gmock.h>

#include "tests/support/widgets.h"

namespace tarnel::test {
namespace {

// True when the widget is of at least one of the kinds. A null pointer is of none, which SticksOut
// relies on.
template <typename... Kinds>
bool IsA(const QWidget* widget) {
  return ((qobject_cast<const Kinds*>(widget) != nullptr) || ...);
}

// What a control shows to name itself, with any "&".
QStringList Captions(const QWidget* widget) {
  if (IsA<QLabel, QAbstractButton>(widget)) return {widget->property("text").toString()};
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return {group->title()};
  QStringList captions;
  if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) captions.push_back(tabs->tabText(i));
  }
  return captions;
}

std::string NameOf(const QWidget* widget) {
  if (!widget->objectName().isEmpty()) return widget->objectName().toStdString();
  // Without a caption the class name serves, such as "QLineEdit".
  return Captions(widget).value(0, widget->metaObject()->className()).remove('&').toStdString();
}

std::vector<QWidget*> VisibleControls(const QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isVisible() && widget->window() == window.window()) controls.push_back(widget);
  }
  return controls;
}

bool TooSmall(const QWidget* widget) {
  if (Captions(widget).join("").isEmpty()) return false;
  // A wrapped label needs more height the narrower it is, so its height is judged at its present
  // width.
  if (widget->hasHeightForWidth() && IsA<QLabel>(widget)) {
    return widget->height() < widget->heightForWidth(widget->width());
  }
  // A tab bar can make do with scroll buttons, so its minimum would hide tabs that don't fit.
  const QSize needed = IsA<QTabBar>(widget) ? widget->sizeHint() : widget->minimumSizeHint();
  return widget->width() < needed.width() || widget->height() < needed.height();
}

bool SticksOut(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  // What lies in the viewport of a scroll area may be larger than it, since the user can scroll
  // there.
  const bool scrolled = IsA<QAbstractScrollArea>(parent->parentWidget());
  return !scrolled && !widget->size().isEmpty() && !parent->rect().contains(widget->geometry());
}

void CollectClipped(const QWidget& window, const char* note, std::vector<std::string>& clipped) {
  // A change travels one layout up the widget tree per round.
  constexpr int kRounds = 10;
  for (int i = 0; i < kRounds; ++i) QApplication::processEvents();
  for (const QWidget* widget : VisibleControls(window)) {
    if (TooSmall(widget) || SticksOut(widget)) clipped.push_back(NameOf(widget) + note);
  }
}

std::vector<QWidget*> TabStops(QWidget& window) {
  Show(*window.window());
  if (QApplication::focusWidget() == nullptr) Press(window, Qt::Key_Tab);
  std::vector<QWidget*> stops;
  // Ends when the focus comes back to a known stop: A, B, C, A gives A, B, C. A control that keeps
  // Tab to itself ends the walk too, as the focus stays where it is.
  for (QWidget* focus = QApplication::focusWidget();
       focus != nullptr && std::ranges::count(stops, focus) == 0;
       focus = QApplication::focusWidget()) {
    stops.push_back(focus);
    Press(window, Qt::Key_Tab);
  }
  return stops;
}

}  // namespace

std::vector<std::string> ClippedControls(QWidget& window) {
  std::vector<std::string> clipped;
  CollectClipped(window, "", clipped);

  const QFont font = window.font();
  const QSize size = window.size();
  // The second pass takes 9 points to 18 and 400x300 to 800x600. Controls whose size doesn't
  // follow the font show up here.
  QFont doubled = font;
  doubled.setPointSizeF(font.pointSizeF() * 2);
  window.setFont(doubled);
  window.resize(size * 2);
  CollectClipped(window, " (font doubled)", clipped);
  // The font goes first and its events are processed, because the layout's minimum for the doubled
  // font could keep the window from shrinking.
  window.setFont(font);
  QApplication::processEvents();
  window.resize(size);
  return clipped;
}

std::vector<std::string> MnemonicFaults(const QWidget& window) {
  std::vector<std::string> faults;
  std::map<QKeySequence, QString> taken;
  for (const QWidget* widget : VisibleControls(window)) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    for (const QString& caption : Captions(widget)) {
      const QKeySequence key = QKeySequence::mnemonic(caption);
      if (key.isEmpty()) continue;
      // A label's mnemonic does nothing but move the focus to its buddy.
      if (label != nullptr && label->buddy() == nullptr) {
        faults.push_back(caption.toStdString() + " has no buddy");
      } else if (const auto [owner, isNew] = taken.emplace(key, caption); !isNew) {
        faults.push_back((owner->second + " and " + caption).toStdString());
      }
    }
  }
  return faults;
}

// The order starts at the control that has the focus at the time of the call.
std::vector<std::string> TabOrder(QWidget& window) {
  std::vector<std::string> names;
  for (const QWidget* stop : TabStops(window)) names.push_back(NameOf(stop));
  return names;
}

std::vector<std::string> UnreachableControls(QWidget& window) {
  const std::vector<QWidget*> stops = TabStops(window);
  std::vector<std::string> unreachable;
  for (const QWidget* widget : VisibleControls(window)) {
    const bool operable = IsA<QAbstractButton, QLineEdit, QComboBox, QAbstractItemView>(widget);
    // A header view is an item view by class, but Tab is not expected to stop there.
    if (!operable || !widget->isEnabled() || widget->inherits("QHeaderView")) continue;
    const auto reaches = [&](const QWidget* stop) {
      // A stop also covers the controls inside it, such as the line edit of a spin box.
      if (stop == widget || stop->isAncestorOf(widget)) return true;
      // Tab stops at one radio button of a group, and the arrow keys lead to the others.
      return IsA<QRadioButton>(widget) && IsA<QRadioButton>(stop) &&
             stop->parent() == widget->parent();
    };
    if (std::ranges::none_of(stops, reaches)) unreachable.push_back(NameOf(widget));
  }
  return unreachable;
}

// The window must be shown beforehand: the first two checks skip hidden controls, and only the
// last one shows the window itself.
void ExpectUsable(QWidget& window) {
  SCOPED_TRACE(window.windowTitle().toStdString());
  EXPECT_THAT(ClippedControls(window), testing::IsEmpty());
  EXPECT_THAT(MnemonicFaults(window), testing::IsEmpty());
  EXPECT_THAT(UnreachableControls(window), testing::IsEmpty());
}

}  // namespace tarnel::test
