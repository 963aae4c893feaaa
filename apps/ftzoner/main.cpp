// ftzoner: sets up a document class's "OCR Full Text" queue.

#include "apps/ftzoner/zoner.h"
#include "lib/zoner/shared_strings.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  using namespace tarnel;
  const ui::Desktop desktop(kApplicationName);
  CZonerApp theApp(ui::CommandLine(argc, argv));
  return theApp.Run();
}
