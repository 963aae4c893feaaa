/*
 * Moves three choices between a release setup and the controls of one page. The constructor gives
 * each option button its enum value as id, Restore checks the buttons with the setup's ids, and
 * Collect casts the checked ids back. The setup stays as it was until Collect is called.
 */
#include "apps/vilinker/storage_panel.h"

#include "apps/vilinker/set_up.h"
#include "platform/ui/widgets.h"
#include "ui_storage_panel.h"

namespace tarnel::vilinker {

using release::FullTextStorage;
using release::ImageFormat;

StoragePanel::StoragePanel(QWidget* page) : form_(SetUp<Ui::StoragePanel>(page)) {
  fullText_.addButton(form_->optNone, static_cast<int>(FullTextStorage::kNone));
  fullText_.addButton(form_->optNote, static_cast<int>(FullTextStorage::kNoteLog));
  fullText_.addButton(form_->optBase, static_cast<int>(FullTextStorage::kBase));
  fullText_.addButton(form_->optMGDS, static_cast<int>(FullTextStorage::kMgds));
  imageFormat_.addButton(form_->optTIFF, static_cast<int>(ImageFormat::kTiff));
  imageFormat_.addButton(form_->optMODCA, static_cast<int>(ImageFormat::kModca));
  for (const QButtonGroup* group : {&fullText_, &imageFormat_}) ui::GroupOptions(group->buttons());
}

StoragePanel::~StoragePanel() = default;

void StoragePanel::Restore(const release::ReleaseSetup& setup) {
  // button() gives null for an id that was not added, so each value that a setup can hold needs
  // its button in the constructor.
  fullText_.button(static_cast<int>(setup.fullText))->setChecked(true);
  imageFormat_.button(static_cast<int>(setup.imageFormat))->setChecked(true);
  form_->chkIncludeSep->setChecked(setup.releaseSeparators);
}

void StoragePanel::Collect(release::ReleaseSetup& setup) const {
  // checkedId() is -1 while nothing in the group is checked, so a choice must stand before this
  // runs, as Restore sees to.
  setup.fullText = static_cast<FullTextStorage>(fullText_.checkedId());
  setup.imageFormat = static_cast<ImageFormat>(imageFormat_.checkedId());
  setup.releaseSeparators = form_->chkIncludeSep->isChecked();
}

}  // namespace tarnel::vilinker
