#include <QApplication>

#include "apps/vilinker/about_form.h"
#include "apps/vilinker/vilinker.h"

int main(int argc, char** argv) {
  using namespace tarnel;
  const ui::Desktop desktop(vilinker::kTitle);
  QApplication::setWindowIcon(vilinker::ProgramIcon());
  return vilinker::CLinkerApp(ui::CommandLine(argc, argv)).Run();
}
