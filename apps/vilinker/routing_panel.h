// The tab "Workflows/Workbaskets": where released documents are routed to.
#pragma once

#include <memory>

#include "apps/vilinker/session.h"

class QWidget;

namespace Ui {
class RoutingPanel;
}

namespace tarnel::vilinker {

class RoutingPanel {
 public:
  RoutingPanel(Session& session, QWidget* page);
  ~RoutingPanel();

  // Lists the library's workflows and workbaskets, and tells the user when the stored one is gone.
  ResultCode Restore(const release::ReleaseSetup& setup);

  // Puts the choices and their identifiers into `setup`, or tells the user what is missing.
  ResultCode Collect(release::ReleaseSetup& setup);

 private:
  void EnableControls();

  Session& session_;
  std::unique_ptr<Ui::RoutingPanel> form_;
};

}  // namespace tarnel::vilinker
