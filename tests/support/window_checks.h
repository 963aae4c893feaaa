// Checks that a shown window can be read, and used from the keyboard alone. Only its visible
// controls count, so check a window with pages once for each page.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tarnel::test {

// The controls that are too small for their text or stick out of their parent, as the window is
// now and again with its font doubled.
std::vector<std::string> ClippedControls(QWidget& window);

// Mnemonics that two controls share, and labels whose mnemonic leads nowhere.
std::vector<std::string> MnemonicFaults(const QWidget& window);

// The controls that the Tab key visits in one round, starting with the one that has the focus. A
// control is given by its object name, or by its text when it has none.
std::vector<std::string> TabOrder(QWidget& window);

// The enabled controls that the Tab key never reaches. One radio button stands for its group.
std::vector<std::string> UnreachableControls(QWidget& window);

// Expects no clipped or unreachable control and no mnemonic fault.
void ExpectUsable(QWidget& window);

}  // namespace tarnel::test
