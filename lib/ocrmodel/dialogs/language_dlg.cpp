/*
 * Offers two sorted lists of names and hands back the numbers behind the chosen ones. The members
 * hold the original numbers until OK replaces them, so both OK and Cancel find changes by
 * comparing the lists with them. Cancel clears the flags that this comparison sets.
 */
#include "lib/ocrmodel/dialogs/language_dlg.h"

#include "lib/ocrmodel/dialogs/settings_dlg.h"
#include "lib/ocrmodel/languages.h"
#include "lib/ocrmodel/messages.h"
#include "lib/vlx/report.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_language_dlg.h"

namespace tarnel {
namespace {

// Selects after sorting, and by number, since sorting moves the rows. A number that is not in the
// list gives index -1, which leaves the list without a selection.
void Fill(QComboBox* list, std::span<const NumberedName> names, int32_t selected) {
  list->clear();
  for (const NumberedName& each : names) list->addItem(ui::ToQt(each.name), each.number);
  list->model()->sort(0);
  list->setCurrentIndex(list->findData(selected));
}

// A list without a selection differs from every number.
bool Differs(const QComboBox* list, int32_t number) { return list->currentData() != number; }

}  // namespace

CLanguageDlg::CLanguageDlg(int32_t language, int32_t country, const VlxEnvironment* environment,
                           QWidget* parent)
    : Dialog(parent), m_language(language), m_country(country), error_(environment) {
  Ui::CLanguageDlg form;
  form.setupUi(this);
  languages_ = form.language;
  countries_ = form.country;
}

void CLanguageDlg::OnInitDialog() {
  Fill(languages_, Languages(), m_language);
  Fill(countries_, Countries(), m_country);
}

// With nothing changed it closes at once; a list without a selection counts as changed. Both lists
// are checked before returning, so the user may get two messages, and the focus ends on the last
// list that failed.
void CLanguageDlg::OnOK() {
  if (NoteChanges()) {
    const bool hasLanguage = RequireSelection(languages_, kMsgSelectLanguage);
    const bool hasCountry = RequireSelection(countries_, kMsgSelectCountry);
    if (!hasLanguage || !hasCountry) return;
    m_language = languages_->currentData().toInt();
    m_country = countries_->currentData().toInt();
  }
  Dialog::OnOK();
}

void CLanguageDlg::OnCancel() {
  if (NoteChanges() && !ConfirmDiscard(error_, os::BoxButtons::kYesNo)) return;
  m_languageChanged = false;
  m_countryChanged = false;
  Dialog::OnCancel();
}

// Both comparisons are made before either result is used, so a changed language does not keep the
// country's flag from being set.
bool CLanguageDlg::NoteChanges() {
  const bool language = Differs(languages_, m_language);
  const bool country = Differs(countries_, m_country);
  m_languageChanged |= language;
  m_countryChanged |= country;
  return language || country;
}

bool CLanguageDlg::RequireSelection(QComboBox* list, ResultCode message) {
  if (list->currentIndex() >= 0) return true;
  os::ShowMessageBox({VlxMessageText(error_, message), os::BoxIcon::kInformation});
  ui::FocusControl(list);
  return false;
}

}  // namespace tarnel
