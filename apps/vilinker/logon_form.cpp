#include "apps/vilinker/logon_form.h"

#include "apps/vilinker/about_form.h"
#include "apps/vilinker/server_type.h"
#include "apps/vilinker/set_up.h"
#include "apps/vilinker/splash_form.h"
#include "apps/vilinker/stored_setup.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_logon_form.h"

namespace tarnel::vilinker {
namespace {

// In trnrel.ini: the server of the workstation's last logon, for whatever class.
constexpr std::string_view kLinkSection = "ReleaseLink";
constexpr std::string_view kServerKey = "VILibServer";

}  // namespace

frmLogon::frmLogon(Session& session, std::function<ResultCode()> openSettings)
    : session_(session), openSettings_(std::move(openSettings)), form_(SetUp<Ui::frmLogon>(this)) {
  ui::ConnectCommand(form_->cmdOK, [this] { accept(); });
  ui::ConnectCommand(form_->cmdCancel, [this] { reject(); });
  ui::ConnectCommand(form_->cmdAbout, [this] { frmAbout(this).DoModal(); });
}

frmLogon::~frmLogon() = default;

ResultCode frmLogon::FormLoad() {
  return session_.Trap("Logon.Frm:FormLoad", [this] {
    TARNEL_TRY(ProcessStateGet());
    const frmSplash splash("Connecting to Visual Info.");
    return LogonInit();
  });
}

// Deleting touches only what is stored here, so it works without the library. Only an obsolete
// deletion that has left the setup incomplete goes on, to the logon and the settings form.
ResultCode frmLogon::ProcessStateGet() {
  return session_.Trap("Logon:ProcessStateGet", [this] {
    if (session_.state == ProcessingState::kDelete) {
      ReleaseSetupDelete(session_);
    } else if (session_.state == ProcessingState::kDeleteObsolete) {
      bool complete = true;
      if (ObsoleteLinksDelete(session_, complete) == kOk && !complete) return kOk;
    } else {
      return kOk;
    }
    return kEnded;
  });
}

ResultCode frmLogon::LogonInit() {
  constexpr std::string_view kProcedure = "Logon:LogonInit";
  const auto createDepot = [this] { return session_.RSetup1.CreateDepot(); };
  TARNEL_TRY(
      session_.Trap(kProcedure, createDepot, "A required library has failed to load (Depot)."));

  const auto fill = [this] {
    release::ServerType type{};
    TARNEL_TRY(VIServerTypeGet(session_, type));
    session_.RSetup1.SetSessionType(type);
    std::vector<std::string> servers;
    TARNEL_TRY(session_.RSetup1.ListServers(servers));
    for (const std::string& server : servers) form_->cboVIServer->addItem(ui::ToQt(server));

    // The class's own server comes last, and so holds.
    const LogonDefaults last = ReadLogonDefaults(session_.classIni);
    for (const std::string& server :
         {os::GetProfileString(kReleaseIni, kLinkSection, kServerKey), last.server}) {
      form_->cboVIServer->setCurrentText(ui::ToQt(server));
    }
    form_->txtUserID->setText(ui::ToQt(last.userId));
    ui::FocusControl(last.userId.empty() ? form_->txtUserID : form_->txtPassword);
    return kOk;
  };
  return session_.Trap(kProcedure, fill, "A problem occured during startup.");
}

void frmLogon::cmdOKClick() {
  const ResultCode result = session_.Trap("Logon.Frm:cmdOKClick", [this] {
    TARNEL_TRY(VILogon());
    VIUserInfoSave();
    return openSettings_();
  });
  form_->txtPassword->setText({});  // Unlike clear(), this leaves nothing to undo.
  if (result == kOk) {
    Dialog::OnOK();
  } else {
    session_.RSetup1.Logoff();
    ui::FocusControl(form_->txtPassword);
  }
}

void frmLogon::cmdCancelClick() {
  session_.Trap("Logon.Frm:cmdCancelClick", [this] {
    session_.ErrLog1.Record(kOk, "User Canceled Logon");
    return kOk;
  });
  Dialog::OnCancel();
}

ResultCode frmLogon::VILogon() {
  constexpr std::string_view kProcedure = "Logon.frm:VILogon";
  release::ZEPHRSetup& control = session_.RSetup1;
  const std::string server = ui::FromQt(form_->cboVIServer->currentText());
  const auto logOn = [&] {
    const ResultCode result =
        control.Logon(server, UserId(), ui::FromQt(form_->txtPassword->text()));
    if (result != release::kErrLogonRefused) return result;
    return Refuse(
        os::Format("An error occured (0x%08X): %s Please make sure that the user ID and password "
                   "are correct and that the user ID is not in use.",
                   control.ExtRc(), control.GetErrorString().c_str()));
  };
  TARNEL_TRY(session_.Trap(kProcedure, logOn, "Unable to login to Visual Info."));

  // Neither this default nor those of the class are worth giving up the logon for.
  const auto remember = [&] {
    return VlxFileExceptionCode(
        os::WriteProfileString(kReleaseIni, kLinkSection, kServerKey, server));
  };
  session_.Trap(kProcedure, remember, kIniProblem);
  return kOk;
}

void frmLogon::VIUserInfoSave() {
  const auto save = [this] {
    return WriteLogonDefaults(session_.classIni, {session_.RSetup1.server(), UserId()});
  };
  session_.Trap("Logon.frm:VIUserInfoSave", save, kIniProblem);
}

std::string frmLogon::UserId() const { return ui::FromQt(form_->txtUserID->text().trimmed()); }

}  // namespace tarnel::vilinker
