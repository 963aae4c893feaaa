// Asking the user for a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace tarnel::ui {

// Runs the dialog "Open" and returns the path of the chosen file, in drive form when
// it lies below a drive; nothing when the user cancels. The file's folder exists; the file may not.
//
// `initialPath` is the file to start at; when it is empty or its folder is gone, the dialog starts
// on drive C. `filter` holds pairs of a description and its pattern, as in
// "Text files (*.txt) | *.txt | All files (*.*) | *.* ||". Patterns ignore case; "*.*" stands for
// every file and "*." for those without an extension. A ";" joins several patterns.
std::optional<std::string> BrowseForFile(QWidget* parent, std::string_view initialPath,
                                         std::string_view filter);

}  // namespace tarnel::ui
