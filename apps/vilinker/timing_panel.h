// The tab "Batch Release Timing": which priorities are released only between two times.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QObject>

#include "apps/vilinker/session.h"

class QAbstractButton;
class QLineEdit;

namespace Ui {
class TimingPanel;
}

namespace tarnel::vilinker {

class TimingPanel : public QObject {
 public:
  TimingPanel(Session& session, QWidget* page);
  ~TimingPanel() override;

  void Restore(const release::ReleaseSetup& setup);

  // Puts the choices and the times into `setup`, or tells the user what is wrong with them.
  ResultCode TimeVerify(release::ReleaseSetup& setup);

 private:
  struct PriorityOptions {
    QAbstractButton* immediate;
    QAbstractButton* timed;
  };

  // A time is shown on the 12-hour clock, with its half of the day on the button beside it.
  struct TimeField {
    std::optional<release::TimeOfDay> Read() const;

    QLineEdit* text;
    QAbstractButton* halfDay;
    std::string_view lostFocusProcedure;
  };

  bool eventFilter(QObject* watched, QEvent* event) override;

  void OnLostFocus(const TimeField& field);
  void TimeFormat(const TimeField& field, release::TimeOfDay time);
  bool AnyTimed() const;

  Session& session_;
  std::unique_ptr<Ui::TimingPanel> form_;
  std::array<PriorityOptions, release::kPriorityCount> priorities_{};
  TimeField start_{};
  TimeField stop_{};
};

}  // namespace tarnel::vilinker
