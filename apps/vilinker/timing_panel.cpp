/*
 * Edits which priorities are released at set times, and the two times themselves. Restore fills
 * the controls from a setup, the event filter tidies or questions a time when its field loses the
 * focus, and TimeVerify judges everything again before it lets a save go on. A time is split over
 * a text field and a button whose caption is its half of the day. Edits by the user clear the
 * session's noChanges.
 */
#include "apps/vilinker/timing_panel.h"

#include <algorithm>

#include <QFocusEvent>
#include <QTimer>

#include "apps/vilinker/clock_text.h"
#include "apps/vilinker/set_up.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_timing_panel.h"

namespace tarnel::vilinker {
namespace {

using release::TimeOfDay;

// The button's caption is the only place that holds the half. Read takes any caption other than
// kAfternoon as morning.
constexpr const char* kMorning = "AM";
constexpr const char* kAfternoon = "PM";

bool IsBlank(const QLineEdit* field) { return field->text().trimmed().isEmpty(); }

}  // namespace

std::optional<TimeOfDay> TimingPanel::TimeField::Read() const {
  return ParseClock(ui::FromQt(text->text()), halfDay->text() == kAfternoon);
}

TimingPanel::TimingPanel(Session& session, QWidget* page)
    : session_(session),
      form_(SetUp<Ui::TimingPanel>(page)),
      start_{form_->txtStartTime, form_->cmdAM0, "VisualInfo.Frm:txtStartTimeLostFocus"},
      stop_{form_->txtEndTime, form_->cmdAM1, "VisualInfo.Frm:txtEndTimeLostFocus"} {
  priorities_[release::kNormalPriority] = {form_->optNorImm, form_->optNorTim};
  priorities_[release::kLowPriority] = {form_->optLowImm, form_->optLowTim};
  priorities_[release::kUrgentPriority] = {form_->optUrgImm, form_->optUrgTim};
  for (const PriorityOptions& options : priorities_) {
    ui::GroupOptions({options.immediate, options.timed});
    connect(options.timed, &QAbstractButton::toggled, this,
            [this] { form_->times->setEnabled(AnyTimed()); });
  }

  for (const TimeField& field : {start_, stop_}) {
    field.text->installEventFilter(this);
    // textEdited comes from typing and not from setText, so Restore and TimeFormat do not count as
    // changes.
    connect(field.text, &QLineEdit::textEdited, this, [this] { session_.noChanges = false; });
    // The loop runs over copies of start_ and stop_, so the button's pointer is captured by value;
    // a reference to `field` would dangle.
    connect(field.halfDay, &QAbstractButton::clicked, this, [this, button = field.halfDay] {
      button->setText(button->text() == kMorning ? kAfternoon : kMorning);
      session_.noChanges = false;
    });
  }
}

TimingPanel::~TimingPanel() = default;

void TimingPanel::Restore(const release::ReleaseSetup& setup) {
  for (size_t i = 0; i < priorities_.size(); ++i) {
    (setup.timed[i] ? priorities_[i].timed : priorities_[i].immediate)->setChecked(true);
  }
  // Equal times mean that no span is stored, since TimeVerify never stores such a pair. The fields
  // are then left untouched.
  if (setup.startTime == setup.stopTime) return;
  TimeFormat(start_, setup.startTime);
  TimeFormat(stop_, setup.stopTime);
}

// Two different valid times are stored even if no priority is timed, and only equality is refused:
// 23:00 to 02:00 passes. With no priority timed, blank or bad times are passed over and the setup
// keeps the times it had. The choices are written to `setup` even when the times are refused.
ResultCode TimingPanel::TimeVerify(release::ReleaseSetup& setup) {
  return session_.Trap("vilinker.Bas:TimeVerify", [&] {
    for (size_t i = 0; i < priorities_.size(); ++i) {
      setup.timed[i] = priorities_[i].timed->isChecked();
    }
    const std::optional<TimeOfDay> start = start_.Read();
    const std::optional<TimeOfDay> stop = stop_.Read();
    if (start && stop && start != stop) {
      setup.startTime = *start;
      setup.stopTime = *stop;
      return kOk;
    }
    if (!AnyTimed()) return kOk;
    if (IsBlank(start_.text) || IsBlank(stop_.text)) {
      return RefuseOn(start_.text, "You must enter a Start Time and a Stop Time.");
    }
    return RefuseOn(start_.text,
                    "Invalid time format. Please ensure that each time value is unique.");
  });
}

bool TimingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  // A user who turns to another program, or to the field's own menu, has not left the field.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    OnLostFocus(watched == start_.text ? start_ : stop_);
  }
  return false;
}

// Each entry is judged once, so that the field never holds the user captive.
void TimingPanel::OnLostFocus(const TimeField& field) {
  if (!field.text->isModified() || IsBlank(field.text)) return;
  // Only new typing sets the flag again, so a bad entry left as it is brings no second box here;
  // TimeVerify still refuses it if a priority is timed.
  field.text->setModified(false);
  if (const std::optional<TimeOfDay> time = field.Read()) {
    TimeFormat(field, *time);
    return;
  }
  // A box must wait until the focus has arrived. By then a button may have shown its own.
  QTimer::singleShot(0, this, [this, &field] {
    // Gives way to a box that is already up, and to a form that has closed meanwhile. The field is
    // a member of the panel, and the timer is dropped with the panel, so the reference holds.
    if (QApplication::activeModalWidget() != nullptr || !field.text->window()->isVisible()) return;
    session_.Trap(field.lostFocusProcedure, [] { return Refuse("Invalid time format."); });
    // The field is hidden if the user has gone to another tab, and then cannot take the focus.
    if (field.text->isVisible()) ui::FocusControl(field.text);
  });
}

void TimingPanel::TimeFormat(const TimeField& field, TimeOfDay time) {
  session_.Trap("vilinker.Bas:TimeFormat", [&] {
    const ClockText clock = FormatClock(time);
    field.text->setText(ui::ToQt(clock.digits));
    field.halfDay->setText(clock.afternoon ? kAfternoon : kMorning);
    return kOk;
  });
}

bool TimingPanel::AnyTimed() const {
  return std::ranges::any_of(priorities_, &QAbstractButton::isChecked, &PriorityOptions::timed);
}

}  // namespace tarnel::vilinker
