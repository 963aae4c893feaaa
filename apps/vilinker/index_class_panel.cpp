#include "apps/vilinker/index_class_panel.h"

#include "apps/vilinker/set_up.h"
#include "ui_index_class_panel.h"

namespace tarnel::vilinker {

IndexClassPanel::IndexClassPanel(Session& session, QWidget* page)
    : session_(session),
      form_(SetUp<Ui::IndexClassPanel>(page)),
      editor_(session,
              {form_->cboVIDocClass, form_->lstDocKeyFields, form_->picDocLinks,
               form_->cboTrnDocField, form_->scrDocLinks, "lblVIDocField", "lblDocPlacehold"},
              "VInfo.Frm:cboVIDocClass", [this] { session_.noChanges = false; }) {}

IndexClassPanel::~IndexClassPanel() = default;

ResultCode IndexClassPanel::Restore(const release::Items& classes,
                                    const release::Items& indexFields,
                                    const release::ReleaseSetup& setup) {
  editor_.SetClasses(classes);
  editor_.SetIndexFields(indexFields);
  release::LinkedClass documents = setup.documents;
  TARNEL_TRY(editor_.Reconcile(
      documents, VanishedText("The index class", documents.indexClass.name, "index class")));
  return editor_.Edit(documents);
}

ResultCode IndexClassPanel::VIDocLinksVerify(release::ReleaseSetup& setup) {
  return session_.Trap("vilinker.bas:VIDocLinksVerify", [&] {
    setup.documents = editor_.value();
    return setup.documents.IsComplete() ? kOk : RefuseOn(form_->cboVIDocClass, kLinksRequired);
  });
}

}  // namespace tarnel::vilinker
