// ixzoner: sets up the zones of a document class's "OCR Index" queue.

#include "apps/ixzoner/zoner.h"
#include "lib/zoner/shared_strings.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  using namespace tarnel;
  const ui::Desktop desktop(kApplicationName);
  CZonerApp theApp(ui::CommandLine(argc, argv));
  return theApp.Run();
}
