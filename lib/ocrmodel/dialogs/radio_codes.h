// A group of radio buttons that stands for an option code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <QAbstractButton>

#include "lib/ocrmodel/ocr_options.h"

namespace tarnel {

class RadioCodes {
 public:
  struct Choice {
    QAbstractButton* button;
    int32_t code;
  };

  RadioCodes() = default;
  RadioCodes(std::initializer_list<Choice> choices) : choices_(choices) {}

  // A code that no button has leaves the group as it is.
  void Set(int32_t code) const {
    if (std::ranges::find(choices_, code, &Choice::code) == choices_.end()) return;
    for (const Choice& choice : choices_) {
      if (choice.code == code) choice.button->setChecked(true);

      // Tab is to stop at the checked button. Qt sees to that only once the group has had the
      // focus.
      choice.button->setFocusPolicy(choice.code == code ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }

  // The checked button's code, or kOptionNotChosen.
  int32_t Get() const {
    for (const Choice& choice : choices_) {
      if (choice.button->isChecked()) return choice.code;
    }
    return kOptionNotChosen;
  }

 private:
  std::vector<Choice> choices_;
};

}  // namespace tarnel
