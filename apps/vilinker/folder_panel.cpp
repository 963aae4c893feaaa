#include "apps/vilinker/folder_panel.h"

#include <algorithm>

#include "apps/vilinker/set_up.h"
#include "platform/ui/widgets.h"
#include "ui_folder_panel.h"

namespace tarnel::vilinker {

FolderPanel::FolderPanel(Session& session, QWidget* page)
    : session_(session),
      form_(SetUp<Ui::FolderPanel>(page)),
      editor_(session,
              {form_->cboVIFolderClass, form_->lstFolderKeyFields, form_->picFolderLinks,
               form_->cboTrnFolderField, form_->scrFolderLinks, "lblVIFolderField",
               "lblFolderPlacehold"},
              "VInfo.Frm:cboVIFolderClass", [this] {
                levels_[selected_] = editor_.value();
                session_.noChanges = false;
              }) {
  QObject::connect(form_->chkAutoFolder, &QCheckBox::toggled, form_->foldering,
                   &QWidget::setEnabled);
  ui::ConnectCommand(form_->btnInsertFolder, [this] { btnInsertFolderClick(); });
  ui::ConnectCommand(form_->btnDeleteFolder, [this] { btnDeleteFolderClick(); });
  QObject::connect(form_->outVIFolders, &QTreeWidget::currentItemChanged, &editor_,
                   [this] { OnLevelSelected(); });
}

FolderPanel::~FolderPanel() = default;

ResultCode FolderPanel::FolderListRestore(const release::Items& classes,
                                          const release::Items& indexFields,
                                          const release::ReleaseSetup& setup) {
  return session_.Trap("VInfo.Frm:FolderListRestore", [&] {
    editor_.SetClasses(classes);
    editor_.SetIndexFields(indexFields);
    TARNEL_TRY(ReadFolderLevels(session_.classIni, levels_));
    for (release::LinkedClass& level : levels_) {
      TARNEL_TRY(editor_.Reconcile(level, "VisualInfo folder class no longer exists."));
    }
    form_->chkAutoFolder->setChecked(setup.autoFolder || !levels_.empty());
    if (levels_.empty()) levels_.emplace_back();
    VIFolderLevelPaint(0);
    return kOk;
  });
}

ResultCode FolderPanel::VIFolderLinksVerify(FolderLevels& levels) {
  return session_.Trap("vilinker.bas:VIFolderLinksVerify", [&] {
    levels.clear();
    if (!form_->chkAutoFolder->isChecked()) return kOk;
    levels = levels_;
    return RequireCompleteLevels();
  });
}

ResultCode FolderPanel::RequireCompleteLevels() {
  const auto incomplete = std::ranges::find_if_not(levels_, &release::LinkedClass::IsComplete);
  if (incomplete == levels_.end()) return kOk;
  VIFolderLevelPaint(incomplete - levels_.begin());
  return RefuseOn(form_->outVIFolders, kLinksRequired);
}

void FolderPanel::btnInsertFolderClick() {
  session_.Trap("VInfo.Frm:btnInsertFolderClick", [this] {
    if (levels_.size() == kMaxFolderLevels) {
      return Refuse("The maximum number of folder levels are defined already.");
    }
    TARNEL_TRY(RequireCompleteLevels());
    levels_.emplace_back();
    session_.noChanges = false;
    VIFolderLevelPaint(levels_.size() - 1);
    ui::FocusControl(form_->cboVIFolderClass);  // A level is linked only once it has its class.
    return kOk;
  });
}

void FolderPanel::btnDeleteFolderClick() {
  if (selected_ == 0) {
    Refuse("Folder Level 1 cannot be deleted.");
  } else if (Ask("Are you sure you want to delete the selected folder level?") ==
             os::BoxAnswer::kYes) {
    levels_.erase(levels_.begin() + static_cast<ptrdiff_t>(selected_));
    session_.noChanges = false;
    VIFolderLevelPaint(selected_ - 1);
  }
}

// Each level lies within the one before, so an item's depth is its level.
void FolderPanel::OnLevelSelected() {
  const QTreeWidgetItem* item = form_->outVIFolders->currentItem();
  if (item == nullptr) return;
  for (selected_ = 0; item->parent() != nullptr; item = item->parent()) ++selected_;
  editor_.Edit(levels_[selected_]);
}

void FolderPanel::VIFolderLevelPaint(size_t selected) {
  session_.Trap("vilinker.bas:VIFolderLevelPaint", [&] {
    QTreeWidget* const outline = form_->outVIFolders;
    outline->setCurrentItem(nullptr);
    outline->clear();
    std::vector<QTreeWidgetItem*> items{outline->invisibleRootItem()};
    for (size_t level = 1; level <= levels_.size(); ++level) {
      items.push_back(new QTreeWidgetItem(items.back(), {QString("Folder Level %1").arg(level)}));
    }
    outline->expandAll();
    outline->setCurrentItem(items[selected + 1]);
    return kOk;
  });
}

}  // namespace tarnel::vilinker
