// The application object of the script recompiler.
#pragma once

#include <string>
#include <string_view>

#include "apps/recompil/sbl_convert_dlg.h"
#include "platform/sbl/sbl.h"
#include "platform/ui/application.h"

namespace tarnel {

// All work is done before the message loop, which then only waits for the user to close the
// dialog. Run answers 1 when the script engine, the script folder or a display is not available,
// else 0.
class CSblConvertApp : public ui::Application {
 public:
  // `startedAs` is the path or bare name by which the program was started. Links are not followed:
  // a link to the program serves the script folder beside the link.
  explicit CSblConvertApp(std::string_view startedAs);

 protected:
  bool InitInstance() override;
  int ExitInstance() override { return abnormal_ ? 1 : 0; }

 private:
  // Whether the script folder could be read.
  bool CompileAll(sbl::Instance engine);

  // Shows `text` as the end of the run, which ends at once. Answers false, for InitInstance.
  bool EndAbnormally(std::string_view text);

  std::string scriptDirectory_;
  CSblConvertDlg dialog_;
  int compiled_ = 0;
  int failed_ = 0;
  bool abnormal_ = false;
};

}  // namespace tarnel
