// The base of every dialog.
#pragma once

#include <QDialog>

namespace tarnel::ui {

enum class DialogResult { kCancel = QDialog::Rejected, kOk = QDialog::Accepted };

// A derived class builds its controls in its constructor (setupUi), fills them in OnInitDialog
// and decides in OnOK and OnCancel whether the dialog ends.
//
// Enter and the OK button reach OnOK; Escape, the close box and the Cancel button reach OnCancel.
// The buttons of a QDialogButtonBox are connected for you; connect any other to accept() or
// reject().
class Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog(QWidget* parent = nullptr);

  // Calls OnInitDialog, then runs the dialog centred on its owner until it ends. Without a parent
  // the owner is the window the user is working in.
  DialogResult DoModal();

  // For a modeless dialog, in place of DoModal: calls OnInitDialog. The caller then shows it.
  void Create();

  void accept() final { OnOK(); }
  void reject() final { OnCancel(); }

 protected:
  virtual void OnInitDialog() {}

  // These end the dialog. An override keeps it open by returning without calling them.
  virtual void OnOK() { done(Accepted); }
  virtual void OnCancel() { done(Rejected); }

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace tarnel::ui
