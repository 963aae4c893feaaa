/*
 * Holds a line edit to a byte limit through two checks: a cap on its characters and a validator
 * that counts UTF-8 bytes, since one character may take several.
 */
#include "platform/ui/text.h"

#include <QLineEdit>
#include <QValidator>

namespace tarnel::ui {
namespace {

class ByteLimit : public QValidator {
 public:
  ByteLimit(std::size_t maxBytes, QObject* owner) : QValidator(owner), maxBytes_(maxBytes) {}

  State validate(QString& text, int& /*cursor*/) const override {
    // With a limit of 4, two accented letters of two bytes each are accepted and any further
    // letter is refused.
    return FromQt(text).size() <= maxBytes_ ? Acceptable : Invalid;
  }

 private:
  std::size_t maxBytes_;
};

}  // namespace

void LimitText(QLineEdit* field, std::size_t maxBytes) {
  field->setMaxLength(static_cast<int>(maxBytes));  // cuts a long paste instead of refusing it
  field->setValidator(new ByteLimit(maxBytes, field));
}

}  // namespace tarnel::ui
