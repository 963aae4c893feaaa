// The tab "Automatic Foldering": the folder levels, each with a class and links of its own.
#pragma once

#include <memory>

#include "apps/vilinker/class_ini.h"
#include "apps/vilinker/link_editor.h"

namespace Ui {
class FolderPanel;
}

namespace tarnel::vilinker {

class FolderPanel {
 public:
  FolderPanel(Session& session, QWidget* page);
  ~FolderPanel();

  void SetClasses(const release::Items& classes) { editor_.SetClasses(classes); }

  // The levels come from the class's INI file.
  ResultCode FolderListRestore(const release::Items& classes, const release::Items& indexFields,
                               const release::ReleaseSetup& setup);

  // Gives the levels, none while foldering is off, or shows the user one that is incomplete.
  ResultCode VIFolderLinksVerify(FolderLevels& levels);

 private:
  void btnInsertFolderClick();
  void btnDeleteFolderClick();
  void OnLevelSelected();

  // Lists the levels in the outline, and selects one.
  void VIFolderLevelPaint(size_t selected);
  ResultCode RequireCompleteLevels();

  Session& session_;
  std::unique_ptr<Ui::FolderPanel> form_;
  LinkEditor editor_;
  FolderLevels levels_;  // Never empty once restored.
  size_t selected_ = 0;
};

}  // namespace tarnel::vilinker
