// Passing text between our UTF-8 strings and the widgets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

class QLineEdit;

namespace tarnel::ui {

inline QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toStdString(); }

// Lets the user enter at most `maxBytes` bytes of UTF-8, so that nothing typed is cut when it is
// stored. Replaces the field's validator.
void LimitText(QLineEdit* field, std::size_t maxBytes);

}  // namespace tarnel::ui
