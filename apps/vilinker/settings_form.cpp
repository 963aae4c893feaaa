#include "apps/vilinker/settings_form.h"

#include <QTimer>

#include "apps/vilinker/about_form.h"
#include "apps/vilinker/set_up.h"
#include "apps/vilinker/splash_form.h"
#include "apps/vilinker/stored_setup.h"
#include "platform/ui/widgets.h"
#include "ui_settings_form.h"

namespace tarnel::vilinker {

frmVisualInfo::frmVisualInfo(Session& session)
    : session_(session),
      form_(SetUp<Ui::frmVisualInfo>(this)),
      indexClass_(session, form_->Panel0),
      storage_(form_->Panel1),
      folders_(session, form_->Panel2),
      routing_(session, form_->Panel3),
      timing_(session, form_->Panel4) {
  // The panels' controls were made last. This puts the tabs before them and the buttons behind.
  setTabOrder(form_->cmdAbout, form_->SSTab1);
  form_->SSTab1->setFocus();

  ui::ConnectCommand(form_->cmdOK, [this] { accept(); });
  ui::ConnectCommand(form_->cmdCancel, [this] { reject(); });
  ui::ConnectCommand(form_->cmdAbout, [this] { frmAbout(this).DoModal(); });
  connect(form_->SSTab1, &QTabWidget::currentChanged, this, &frmVisualInfo::SSTab1Click);
  for (const QAbstractButton* option : form_->SSTab1->findChildren<QAbstractButton*>()) {
    connect(option, &QAbstractButton::toggled, this, [this] { session_.noChanges = false; });
  }
}

frmVisualInfo::~frmVisualInfo() = default;

ResultCode frmVisualInfo::FormLoad() {
  return session_.Trap("VInfo.Frm:FormLoad", [this] {
    const frmSplash splash("Performing logon.");
    TARNEL_TRY(VisualInfoInit());
    session_.noChanges = true;
    // An obsolete deletion comes this far only when it has left links missing: the user is shown
    // where, once the form is up.
    if (session_.state == ProcessingState::kDeleteObsolete) {
      QTimer::singleShot(0, this, [this] {
        release::ReleaseSetup setup;
        FolderLevels levels;
        VILinksVerify(setup, levels);
      });
    }
    return kOk;
  });
}

ResultCode frmVisualInfo::VisualInfoInit() {
  return session_.Trap("VInfo.Frm:VisualInfoInit", [this] {
    release::Items classes;
    TARNEL_TRY(session_.RSetup1.ListClasses(classes));
    if (classes.empty()) Inform("No index classes are defined in VisualInfo.");
    release::Items indexFields;
    TARNEL_TRY(TrnIndexArrayInit(indexFields));

    std::optional<release::ReleaseSetup> stored;
    TARNEL_TRY(session_.RSetup1.LoadSetup(stored));
    const release::ReleaseSetup setup = stored.value_or(release::ReleaseSetup{});
    TARNEL_TRY(indexClass_.Restore(classes, indexFields, setup));
    storage_.Restore(setup);
    TARNEL_TRY(routing_.Restore(setup));
    timing_.Restore(setup);
    return folders_.FolderListRestore(classes, indexFields, setup);
  });
}

ResultCode frmVisualInfo::TrnIndexArrayInit(release::Items& indexFields) {
  return session_.Trap("vilinker.bas:TrnIndexArrayInit", [&] {
    TARNEL_TRY(session_.RSetup1.ListIndexFields(indexFields));
    if (indexFields.empty()) Inform("No index fields have been defined for this class.");
    return kOk;
  });
}

// The administrator may have gone to the library in the meantime, to define a folder class.
void frmVisualInfo::SSTab1Click() {
  if (form_->SSTab1->currentWidget() != form_->Panel2) return;
  session_.Trap("VInfo.Frm:SSTab1Click", [this] {
    release::Items classes;
    TARNEL_TRY(session_.RSetup1.ListClasses(classes));
    folders_.SetClasses(classes);
    return kOk;
  });
}

ResultCode frmVisualInfo::ReleaseSetupSave() {
  return session_.Trap("vilinker.Bas:ReleaseSetupSave", [this] {
    release::ReleaseSetup setup{.server = session_.RSetup1.server()};
    FolderLevels levels;
    TARNEL_TRY(VILinksVerify(setup, levels));
    storage_.Collect(setup);
    TARNEL_TRY(Checked(form_->Panel3, routing_.Collect(setup)));
    TARNEL_TRY(Checked(form_->Panel4, timing_.TimeVerify(setup)));

    const ui::WaitCursor wait;
    TARNEL_TRY(ReleaseSetupStore(session_, setup, levels));
    session_.noChanges = true;
    return kOk;
  });
}

ResultCode frmVisualInfo::VILinksVerify(release::ReleaseSetup& setup, FolderLevels& levels) {
  TARNEL_TRY(Checked(form_->Panel0, indexClass_.VIDocLinksVerify(setup)));
  TARNEL_TRY(Checked(form_->Panel2, folders_.VIFolderLinksVerify(levels)));
  setup.autoFolder = !levels.empty();
  return kOk;
}

ResultCode frmVisualInfo::Checked(QWidget* page, ResultCode result) {
  if (result != kOk) form_->SSTab1->setCurrentWidget(page);
  return result;
}

ResultCode frmVisualInfo::QueryUnload() {
  return session_.Trap("VInfo.Frm:QueryUnload", [this] {
    if (session_.noChanges) {
      if (session_.state == ProcessingState::kAdd) {
        Inform("No changes have been detected. Tarnel Capture will not add Release to the class.");
      }
      return kOk;
    }
    const os::BoxAnswer answer = Ask("Changes have not been saved. Do you wish to save them now?",
                                     os::BoxButtons::kYesNoCancel);
    if (answer == os::BoxAnswer::kYes) return ReleaseSetupSave();
    return answer == os::BoxAnswer::kNo ? kOk : kEnded;
  });
}

void frmVisualInfo::OnOK() {
  if (ReleaseSetupSave() == kOk) Dialog::OnOK();
}

void frmVisualInfo::OnCancel() {
  if (QueryUnload() == kOk) Dialog::OnCancel();
}

}  // namespace tarnel::vilinker
