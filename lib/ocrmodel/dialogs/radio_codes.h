// A group of radio buttons that stands for an option code.
#pragma once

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
    for (const Choice& choice : choices_) {
      if (choice.code == code) choice.button->setChecked(true);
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
