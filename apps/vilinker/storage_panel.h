// The tab "Storage Options": how full text and images are stored.
#pragma once

#include <memory>

#include <QButtonGroup>

#include "platform/release/release_setup.h"

namespace Ui {
class StoragePanel;
}

namespace tarnel::vilinker {

class StoragePanel {
 public:
  explicit StoragePanel(QWidget* page);
  ~StoragePanel();

  void Restore(const release::ReleaseSetup& setup);
  void Collect(release::ReleaseSetup& setup) const;

 private:
  std::unique_ptr<Ui::StoragePanel> form_;

  // A button's id is the number of its choice.
  QButtonGroup fullText_;
  QButtonGroup imageFormat_;
};

}  // namespace tarnel::vilinker
