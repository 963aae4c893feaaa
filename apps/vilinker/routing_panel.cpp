#include "apps/vilinker/routing_panel.h"

#include "apps/vilinker/set_up.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"
#include "ui_routing_panel.h"

namespace tarnel::vilinker {
namespace {

using release::Item;
using release::RouteTarget;

// False when `stored` is not among the items.
bool Fill(QListWidget* list, const release::Items& items, const Item& stored) {
  list->clear();
  for (const Item& each : items) {
    auto* line = new QListWidgetItem(ui::ToQt(each.name), list);
    line->setData(Qt::UserRole, each.id);
    if (each.name == stored.name) list->setCurrentItem(line);
  }
  return stored.empty() || list->currentRow() >= 0;
}

Item Selected(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.empty()) return {};
  return {selected.front()->data(Qt::UserRole).toInt(), ui::FromQt(selected.front()->text())};
}

}  // namespace

RoutingPanel::RoutingPanel(Session& session, QWidget* page)
    : session_(session), form_(SetUp<Ui::RoutingPanel>(page)) {
  ui::GroupOptions({form_->optWorkflow, form_->optWorkbasket});
  QObject::connect(form_->chkWorkflow, &QCheckBox::toggled, page, [this] { EnableControls(); });
  QObject::connect(form_->optWorkflow, &QRadioButton::toggled, page, [this] { EnableControls(); });
  for (const QListWidget* list : {form_->lstWorkflow, form_->lstWorkbasket}) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, page,
                     [&session] { session.noChanges = false; });
  }
  EnableControls();
}

RoutingPanel::~RoutingPanel() = default;

void RoutingPanel::EnableControls() {
  const bool routed = form_->chkWorkflow->isChecked();
  const bool toWorkflow = form_->optWorkflow->isChecked();
  ui::EnableControls({form_->optWorkflow, form_->optWorkbasket}, routed);
  form_->lstWorkflow->setEnabled(routed && toWorkflow);
  form_->lstWorkbasket->setEnabled(routed && !toWorkflow);
}

ResultCode RoutingPanel::Restore(const release::ReleaseSetup& setup) {
  release::Items workflows;
  release::Items workbaskets;
  TARNEL_TRY(session_.RSetup1.ListWorkFlows(workflows));
  TARNEL_TRY(session_.RSetup1.ListWorkBaskets(workbaskets));

  const bool toWorkflow = setup.routeTarget == RouteTarget::kWorkflow;
  form_->chkWorkflow->setChecked(setup.routed);
  (toWorkflow ? form_->optWorkflow : form_->optWorkbasket)->setChecked(true);
  if (!Fill(form_->lstWorkflow, workflows, setup.workflow) && setup.routed && toWorkflow) {
    Inform(
        VanishedText("The workflow to be automatically started", setup.workflow.name, "workflow"));
  }
  if (!Fill(form_->lstWorkbasket, workbaskets, setup.workbasket) && setup.routed && !toWorkflow) {
    Inform(VanishedText("The workbasket to be automatically started", setup.workbasket.name,
                        "workbasket"));
  }
  return kOk;
}

ResultCode RoutingPanel::Collect(release::ReleaseSetup& setup) {
  const bool toWorkflow = form_->optWorkflow->isChecked();
  setup.routed = form_->chkWorkflow->isChecked();
  setup.routeTarget = toWorkflow ? RouteTarget::kWorkflow : RouteTarget::kWorkbasket;
  setup.workflow = Selected(form_->lstWorkflow);
  setup.workbasket = Selected(form_->lstWorkbasket);
  if (!setup.routed) return kOk;

  // The library is asked again for the one that counts: it may have changed since it was listed.
  if (toWorkflow) {
    if (setup.workflow.empty()) {
      return RefuseOn(form_->lstWorkflow, "No workflow was selected from the Workflow list box.");
    }
    return session_.RSetup1.GetWorkflowID(setup.workflow.name, setup.workflow.id);
  }
  if (setup.workbasket.empty()) {
    return RefuseOn(form_->lstWorkbasket,
                    "No workbasket was selected from the Workbasket list box.");
  }
  return session_.RSetup1.GetWorkbasketID(setup.workbasket.name, setup.workbasket.id);
}

}  // namespace tarnel::vilinker
