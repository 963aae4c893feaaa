/*
 * Compiles one script into a target in the same folder, and shows each error that the engine
 * reports in a message box.
 */
#include "apps/recompil/compile_script.h"

#include "platform/os/message_box.h"
#include "platform/os/text.h"

int16_t SBL_ERRORPROC(uint32_t /*instance*/, int16_t line, const char* script,
                      const char* message) {
  namespace os = tarnel::os;
  constexpr size_t kMaxText = 999;
  const std::string text = os::Format("%s\r\n\r\nLine: %d - %s", script, line, message);
  os::ShowMessageBox(
      {.text = std::string(os::Cut(text, kMaxText)), .caption = "Script Compilation Error"});
  return 0;
}

namespace tarnel {

sbl::Status CompileScript(sbl::Instance instance, const std::string& source) {
  std::string target = source;
  // Only one character changes: A.SBL becomes A.SBX, and c.sbl becomes c.sbX.
  target.back() = 'X';
  return sbl::Compile(instance, source, target, SBL_ERRORPROC);
}

}  // namespace tarnel
