// The boxes in which a setup program tells or asks its user something.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/lmr/lmrocr.h"
#include "lib/vlx/error.h"
#include "platform/os/message_box.h"
#include "platform/ui/string_table.h"

namespace tarnel {

// Every call works on a fresh error record: a used one would give the message of its last failure
// in place of the text that is asked for.
class Notifier {
 public:
  explicit Notifier(const VlxEnvironment& environment) : environment_(environment) {}

  // The message file's text for the code, or one that names the code when it has none.
  std::string Text(ResultCode code, std::string_view insert = {}) const;

  // A box with the stop icon, or the information icon, and a line in the error log.
  void ReportError(ResultCode code, std::string_view text = {},
                   SourceLine where = SourceLine::Here()) const;
  void ReportInfo(ResultCode code, std::string_view text = {},
                  SourceLine where = SourceLine::Here()) const;

  // Asks, with Yes, No and Cancel, the string whose id is the code's number, else the code's text.
  os::BoxAnswer AskMessage(ResultCode code) const;

  // Asks whether the changes in a dialog that is being cancelled are to be given up.
  bool ConfirmDiscard() const;

 private:
  const VlxEnvironment& environment_;
};

// The code under which a string of the program is reported.
constexpr ResultCode CodeOf(ui::StringId id) { return MakeResult(Facility::kApplication, id); }

// A box with an OK button that leaves no line in the error log.
void ShowNotice(std::string text, os::BoxIcon icon = os::BoxIcon::kInformation);

// Whether `path`, which the user has given, fits a stored text of `capacity` bytes. When it does
// not, the user has been told how long it may be, and it is to be refused, since the record would
// keep only a part of it.
bool FitsStoredText(std::string_view path, size_t capacity);

// The dictionary that both programs give lies in the OCR header.
inline constexpr size_t kMaxDictionary = decltype(OcrHeaderRecord::dictionary)::kCapacity;

}  // namespace tarnel
