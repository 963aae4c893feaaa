// recompil: compiles the scripts in the folder "Recompil" beside the program.
#include "apps/recompil/sbl_convert_app.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  const tarnel::ui::Desktop desktop("Recompil");
  return tarnel::CSblConvertApp(argc > 0 ? argv[0] : "").Run();
}
