// The settings form: five tabs that together hold the release setup of the class.
#pragma once

#include <memory>

#include "apps/vilinker/folder_panel.h"
#include "apps/vilinker/index_class_panel.h"
#include "apps/vilinker/routing_panel.h"
#include "apps/vilinker/storage_panel.h"
#include "apps/vilinker/timing_panel.h"
#include "platform/ui/dialog.h"

namespace Ui {
class frmVisualInfo;
}

namespace tarnel::vilinker {

class frmVisualInfo : public ui::Dialog {
 public:
  explicit frmVisualInfo(Session& session);
  ~frmVisualInfo() override;

  // Fills the form from the library, which needs a logon, and from the stored setup.
  ResultCode FormLoad();

 private:
  void OnOK() override;
  void OnCancel() override;

  ResultCode VisualInfoInit();
  ResultCode TrnIndexArrayInit(release::Items& indexFields);
  void SSTab1Click();
  ResultCode ReleaseSetupSave();

  // The checks of a save that concern links: the documents' first, then each folder level's.
  ResultCode VILinksVerify(release::ReleaseSetup& setup, FolderLevels& levels);
  ResultCode QueryUnload();

  // Brings the tab forward when its check has failed, and passes the result on.
  ResultCode Checked(QWidget* page, ResultCode result);

  Session& session_;
  std::unique_ptr<Ui::frmVisualInfo> form_;
  IndexClassPanel indexClass_;
  StoragePanel storage_;
  FolderPanel folders_;
  RoutingPanel routing_;
  TimingPanel timing_;
};

}  // namespace tarnel::vilinker
