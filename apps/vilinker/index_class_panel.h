// The tab "Index Class": the class that receives the documents, and its links.
#pragma once

#include <memory>

#include "apps/vilinker/link_editor.h"

namespace Ui {
class IndexClassPanel;
}

namespace tarnel::vilinker {

class IndexClassPanel {
 public:
  IndexClassPanel(Session& session, QWidget* page);
  ~IndexClassPanel();

  ResultCode Restore(const release::Items& classes, const release::Items& indexFields,
                     const release::ReleaseSetup& setup);

  // Puts the class and its links into `setup`, or tells the user what is missing.
  ResultCode VIDocLinksVerify(release::ReleaseSetup& setup);

 private:
  Session& session_;
  std::unique_ptr<Ui::IndexClassPanel> form_;
  LinkEditor editor_;
};

}  // namespace tarnel::vilinker
