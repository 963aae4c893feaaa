/*
 * Turns the command line into Options by walking from dash to dash. ParseCommandLine keeps the
 * position and picks the option by its letter. TakeName moves that position up to the name but not
 * past it, so the next search also runs through the name just taken.
 */
#include "apps/lockview/options.h"

#include <algorithm>

#include "platform/os/message_box.h"
#include "platform/os/text.h"

namespace tarnel::lockview {
namespace {

constexpr size_t kMaxName = 47;

char LetterOf(std::string_view text) { return text.empty() ? '\0' : os::ToUpper(text.front()); }

void ShowInvalid(std::string_view rest) {
  os::ShowMessageBox({.text = std::string(rest),
                      .buttons = os::BoxButtons::kRetryCancel,
                      .caption = "Invalid Argument"});
}

// Moves `rest` on to where the name starts.
void TakeName(std::string_view& rest, std::string& name) {
  // With only blanks left the search yields npos, and the cap at size() empties the view instead
  // of cutting past its end.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  // A missing name leaves the default, as for both options in "-A -U".
  if (rest.empty() || rest.front() == '-') return;
  name = os::Cut(rest.substr(0, rest.find(' ')), kMaxName);
}

void TakeCommType(std::string_view rest, RdmCommType& type) {
  switch (LetterOf(rest)) {
    case 'B':
      // B gives way to a type already chosen: "-MG -MB" stays G, while the other letters
      // overwrite.
      if (type == kRdmCommNone) type = kRdmCommB;
      break;
    case 'G':
      type = kRdmCommG;
      break;
    case 'I':
      type = kRdmCommI;
      break;
    case 'S':
      type = kRdmCommS;
      break;
    default:
      ShowInvalid(rest);
  }
}

}  // namespace

Options ParseCommandLine(std::string_view line) {
  Options options;
  for (size_t dash = line.find('-'); dash != std::string_view::npos; dash = line.find('-')) {
    line.remove_prefix(dash + 1);
    // A dash that ends the line gives '\0', which falls to the default case.
    switch (const char letter = LetterOf(line)) {
      case 'A':
      case 'U':
        line.remove_prefix(1);
        TakeName(line, letter == 'A' ? options.lockMgrName : options.userName);
        break;
      case 'M':
        TakeCommType(line.substr(1), options.commType);
        break;
      default:
        ShowInvalid(line);
    }
  }
  return options;
}

}  // namespace tarnel::lockview
