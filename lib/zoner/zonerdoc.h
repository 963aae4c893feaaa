// The one document of a setup program.
#pragma once

#include <memory>
#include <string_view>

#include "lib/zoner/mainfrm.h"

namespace tarnel {

// Holds no data, which all lives in the application object. It owns the main window and leads to
// the form in it, a `View`.
template <typename View>
class CZonerDoc {
 public:
  // Creates the application's main window and its form, both still hidden.
  template <typename App>
  void OnNewDocument(App& app, std::string_view caption) {
    frame_ = std::make_unique<CMainFrame>(caption, [&app] { app.OnAppExit(); });
    app.SetMainWindow(frame_.get());
    view_ = new View(app, frame_.get());
  }

  void OnCloseDocument() {
    view_ = nullptr;
    frame_.reset();
  }

  // Shows the main window, fitted around the form.
  void FitFrame(CMainFrame::Placement placement) { frame_->FitFrame(view_, placement); }

  bool IsOpen() const { return view_ != nullptr; }
  View& view() const { return *view_; }  // Only while the document is open.

 private:
  std::unique_ptr<CMainFrame> frame_;
  View* view_ = nullptr;
};

}  // namespace tarnel
