// Checks that the parentheses and blocks of a script close and match.
#pragma once

#include <span>
#include <vector>

#include "platform/sbl/lexer.h"

namespace tarnel::sbl {

// The blocks are Sub, Function, If, For, Do, While and Select Case. What is never closed is
// reported at the line that opens it, what closes nothing at its own line, and so is a Next that
// names an outer loop in place of the innermost one; that mistake is reported once.
void CheckStructure(std::span<const Token> tokens, std::vector<Diagnostic>& errors);

}  // namespace tarnel::sbl
