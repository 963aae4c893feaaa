/*
 * Routes each box through one process-wide handler that can be swapped out and later put back.
 */
#include "platform/os/message_box.h"

#include <cstdio>
#include <utility>

namespace tarnel::os {
namespace {

MessageBoxHandler installedHandler;

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(installedHandler, std::move(handler));
}

BoxAnswer ShowMessageBox(const MessageBox& box) {
  if (installedHandler) return installedHandler(box);

  std::fprintf(stderr, "%s\n", box.text.c_str());
  if (box.buttons == BoxButtons::kOk) return BoxAnswer::kOk;
  // kOkCancel, kYesNoCancel and kRetryCancel all end at kCancel.
  return box.buttons == BoxButtons::kYesNo ? BoxAnswer::kNo : BoxAnswer::kCancel;
}

}  // namespace tarnel::os
