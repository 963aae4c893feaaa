// The form in the main window.
#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "lib/ocrmodel/dialogs/radio_codes.h"

namespace Ui {
class CZonerView;
}

namespace tarnel {

class COcrFullTextTemplate;
class CZonerApp;

// Its own controls reach the template only through FormToTemplate; the dialogs that it opens change
// the template directly.
class CZonerView : public QWidget {
 public:
  CZonerView(CZonerApp& app, QWidget* parent);
  ~CZonerView() override;

  // Fills the form from the template, and the template's language and country from the profile.
  void OnInitialUpdate();

  // Whether the form may be saved; the user has been told why not.
  bool ValidateForm();

  void FormToTemplate();

  // A failure has been reported by the template.
  bool SaveSetup();

  // Whether the form still shows what a new setup starts with.
  bool FormIsDefault() const;

 private:
  void LoadForm();

  void OnBrowseDictionary();
  void OnSave();
  void OnAdvanced();
  void OnLanguage();
  void OnImageCleanup();

  COcrFullTextTemplate& setup() const;
  std::string Dictionary() const;
  char ErrorFlag() const;

  CZonerApp& app_;
  std::unique_ptr<Ui::CZonerView> form_;
  RadioCodes spellMode_;
};

}  // namespace tarnel
