// The main window of a setup program: a frame without a menu around its form.
#pragma once

#include <functional>
#include <string_view>

#include <QWidget>

namespace tarnel {

class CMainFrame : public QWidget {
 public:
  enum class Placement { kTopLeft, kCentre };

  // The close box only calls `onClose`; the program ends when it hides the frame.
  CMainFrame(std::string_view caption, std::function<void()> onClose);

  // Takes over `form`, a child of this frame, fits itself around it and appears.
  void FitFrame(QWidget* form, Placement placement);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void PreCreateWindow();
  void OnCreate(std::string_view caption);
  void OnSysCommand();

  std::function<void()> onClose_;
};

}  // namespace tarnel
