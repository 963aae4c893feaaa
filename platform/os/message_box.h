// The seam through which every message box goes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarnel::os {

enum class BoxIcon { kNone, kStop, kQuestion, kExclamation, kInformation };
enum class BoxButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class BoxAnswer { kOk, kCancel, kYes, kNo, kRetry };

struct MessageBox {
  std::string text;
  BoxIcon icon = BoxIcon::kNone;
  BoxButtons buttons = BoxButtons::kOk;
  std::string caption;                     // Empty: the application's name.
  std::optional<BoxAnswer> defaultAnswer;  // What Enter gives. None: the first button.
};

using MessageBoxHandler = std::function<BoxAnswer(const MessageBox&)>;

// Installs the handler, or none, and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows the box and waits for the answer. Without a handler the text goes to standard error, and
// the answer is the one that changes least: Cancel, else No, else OK.
BoxAnswer ShowMessageBox(const MessageBox& box);

}  // namespace tarnel::os
