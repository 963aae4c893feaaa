/*
 * Builds and shows a modal message window wholly in its constructor, with nothing left to call.
 */
#include "apps/vilinker/splash_form.h"

#include "platform/ui/application.h"
#include "platform/ui/widgets.h"
#include "ui_splash_form.h"

namespace tarnel::vilinker {

frmSplash::frmSplash(const QString& message)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  Ui::frmSplash form;
  form.setupUi(this);
  form.lblMessage->setText(message);
  // Qt ignores a change of modality while a window is visible, so this comes before the showing.
  setWindowModality(Qt::ApplicationModal);
  setMinimumWidth(ui::CaptionWidth(*this));
  ui::ShowDrawn(*this);
}

}  // namespace tarnel::vilinker
