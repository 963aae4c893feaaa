// The form in the main window.
#include "apps/ftzoner/setupvw.h"

#include <QRegularExpressionValidator>

#include "apps/ftzoner/ftadvanced.h"
#include "apps/ftzoner/ftstrings.h"
#include "apps/ftzoner/output_formats.h"
#include "apps/ftzoner/zoner.h"
#include "lib/ocrmodel/admtpl.h"
#include "lib/ocrmodel/dialogs/image_processing_dlg.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/widgets.h"
#include "ui_setupvw.h"

namespace tarnel {
namespace {

constexpr std::string_view kDictionaryFilter =
    "Text files (*.txt) | *.txt | All files (*.*) | *.* ; *.txt ||";

char DefaultErrorFlag() { return ui::LoadString(kStrFirstErrorFlag).front(); }

}  // namespace

CZonerView::CZonerView(CZonerApp& app, QWidget* parent)
    : QWidget(parent), app_(app), form_(std::make_unique<Ui::CZonerView>()) {
  form_->setupUi(this);
  // The order of setup matters: setupUi creates the controls used here, and LoadForm later needs
  // the filled lists.
  spellMode_ = {{form_->spellNone, kSpellModeNone},
                {form_->spellCheck, kSpellModeCheck},
                {form_->spellCorrect, kSpellModeCorrect}};
  // The code travels as the item's data. LoadForm finds the entry by it and FormToTemplate reads
  // it back, so the position in the list has no meaning.
  for (const auto& [code, name] : OutputFormats()) {
    form_->outputFormat->addItem(ui::ToQt(name), code);
  }
  for (ui::StringId id = kStrFirstErrorFlag; id <= kStrLastErrorFlag; ++id) {
    form_->errorFlag->addItem(ui::ToQt(ui::LoadString(id)));
  }

  // The flag is stored in one byte, which is read as Latin-1 so that every stored one can be shown.
  form_->errorFlag->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"([\x01-\xFF]?)"), this));

  ui::ConnectCommand(form_->browse, [this] { OnBrowseDictionary(); });
  ui::ConnectCommand(form_->save, [this] { OnSave(); });
  ui::ConnectCommand(form_->advanced, [this] { OnAdvanced(); });
  ui::ConnectCommand(form_->language, [this] { OnLanguage(); });
  ui::ConnectCommand(form_->imageCleanup, [this] { OnImageCleanup(); });
  ui::ConnectCommand(form_->close, [this] { app_.OnAppExit(); });
}

// Defined here because deleting the form needs the full type of Ui::CZonerView, which the header
// only declares.
CZonerView::~CZonerView() = default;

COcrFullTextTemplate& CZonerView::setup() const { return app_.setup(); }

std::string CZonerView::Dictionary() const { return ui::FromQt(form_->dictionary->text()); }

// Reverses what LoadForm shows: '§' becomes the byte 0xA7, and an empty field becomes 0, which
// means no flag. The validator keeps out characters that do not fit in one byte.
char CZonerView::ErrorFlag() const {
  const QString text = form_->errorFlag->currentText();
  return text.isEmpty() ? '\0' : text.front().toLatin1();
}

void CZonerView::OnInitialUpdate() {
  LoadForm();
  app_.profile().ApplyDefaults(setup());
}

void CZonerView::LoadForm() {
  form_->dictionary->setText(ui::ToQt(app_.ProposedDictionary(setup())));
  spellMode_.Set(setup().m_spellMode);
  // A code that is not in the list, such as 0 for none chosen, gives index -1 and leaves the box
  // without a choice. ValidateForm and FormIsDefault both test for that.
  form_->outputFormat->setCurrentIndex(form_->outputFormat->findData(setup().m_outputFormat));
  form_->separatorOcr->setChecked(!setup().m_noOcrOnSeparators);

  // Only a class without a header is offered the default '^'. A stored flag of 0 was chosen by the
  // user and is shown as an empty field.
  const char flag = setup().m_fullTextHeaderId != 0 ? setup().m_errorFlag : DefaultErrorFlag();
  const QString flagText = flag != 0 ? QString(QChar::fromLatin1(flag)) : QString();
  // A stored flag outside the list, such as '§', gives index -1, which empties the field. The text
  // must therefore be set after the index.
  form_->errorFlag->setCurrentIndex(form_->errorFlag->findText(flagText));
  form_->errorFlag->setEditText(flagText);

  ui::FocusControl(form_->dictionary);
}

bool CZonerView::ValidateForm() {
  if (app_.BatchesBlockChange()) return false;
  const std::string dictionary = Dictionary();
  if (!FitsStoredText(dictionary, kMaxDictionary)) {
    ui::FocusControl(form_->dictionary);
    return false;
  }
  // The dictionary is optional, so an empty field passes. CheckFile answers 0 for a file that can
  // be used.
  if (!dictionary.empty() && CAdminTemplate::CheckFile(dictionary) != 0) {
    ShowNotice(ui::FormatString(kStrNoDictionary, {dictionary}));
    // With the field cleared, the next attempt passes this check without a dictionary unless the
    // user enters another.
    form_->dictionary->clear();
    return false;
  }
  if (form_->outputFormat->currentIndex() < 0) {
    ShowNotice(app_.notifier().Text(kMsgSelectOutputFormat), os::BoxIcon::kExclamation);
    ui::FocusControl(form_->outputFormat);
    return false;
  }
  return true;
}

void CZonerView::FormToTemplate() {
  setup().SetDictionary(Dictionary());
  setup().m_spellMode = spellMode_.Get();
  setup().m_errorFlag = ErrorFlag();
  setup().m_noOcrOnSeparators = !form_->separatorOcr->isChecked();
  // Without a choice the data is invalid and toInt gives 0, the template's value for none chosen.
  setup().m_outputFormat = form_->outputFormat->currentData().toInt();
  setup().m_settingsFlag = 1;
}

// An emptied dictionary or error flag counts as default too, so clearing a proposed value is no
// change. Choosing any output format is one, since a new setup starts without it.
bool CZonerView::FormIsDefault() const {
  return (Dictionary().empty() || app_.IsProposedDictionary(Dictionary())) &&
         spellMode_.Get() == COcrTemplate::GetFtDefaultSpellMode() &&
         (ErrorFlag() == 0 || ErrorFlag() == DefaultErrorFlag()) &&
         form_->separatorOcr->isChecked() && form_->outputFormat->currentIndex() < 0;
}

// Does not check the form, so ValidateForm has to come first. If the save fails, the template
// keeps the form's values and setupChanged stays as it was.
bool CZonerView::SaveSetup() {
  FormToTemplate();
  const ui::WaitCursor wait;
  int32_t headerId = 0;
  if (setup().Save(headerId) != kOk) return false;
  app_.setupChanged = false;
  app_.OnSetupStored();
  app_.database()->ReleaseReadLocks();
  return true;
}

void CZonerView::OnSave() {
  if (ValidateForm()) SaveSetup();
}

void CZonerView::OnBrowseDictionary() {
  const auto path = ui::BrowseForFile(this, {}, kDictionaryFilter);
  // Applies the same limit as ValidateForm; a path that is too long leaves the field as it was.
  if (path && FitsStoredText(*path, kMaxDictionary)) form_->dictionary->setText(ui::ToQt(*path));
}

// The close path finds what the other two dialogs change by itself, but not these options.
void CZonerView::OnAdvanced() {
  // Has to be a copy, because the dialog changes the template's own options; a reference would be
  // compared with itself. The flag is only ever set here, and SaveSetup clears it.
  const OcrOptions before = setup().options();
  COcrFullTextAdvancedDlg(setup().options(), &app_.environment(), this).DoModal();
  if (setup().options() != before) app_.setupChanged = true;
}

void CZonerView::OnLanguage() { app_.EditLanguage(setup(), this); }

void CZonerView::OnImageCleanup() {
  // Sets no flag, because ChangesPending compares the clean-up settings with the stored ones.
  CImageProcessingDlg(setup(), &app_.environment(), this).DoModal();
}

}  // namespace tarnel
