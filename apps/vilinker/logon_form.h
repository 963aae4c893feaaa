// The logon to a library server.
#pragma once

#include <functional>
#include <memory>

#include "apps/vilinker/session.h"
#include "platform/ui/dialog.h"

namespace Ui {
class frmLogon;
}

namespace tarnel::vilinker {

class frmLogon : public ui::Dialog {
 public:
  // The form ends when the user cancels, or when `openSettings` has succeeded after a logon.
  frmLogon(Session& session, std::function<ResultCode()> openSettings);
  ~frmLogon() override;

  // kEnded when the run is over without a logon: it failed, or its processing state needs none.
  ResultCode FormLoad();

 private:
  void OnOK() override { cmdOKClick(); }
  void OnCancel() override { cmdCancelClick(); }

  ResultCode ProcessStateGet();
  ResultCode LogonInit();
  void cmdOKClick();
  void cmdCancelClick();
  ResultCode VILogon();
  void VIUserInfoSave();
  std::string UserId() const;

  Session& session_;
  std::function<ResultCode()> openSettings_;
  std::unique_ptr<Ui::frmLogon> form_;
};

}  // namespace tarnel::vilinker
