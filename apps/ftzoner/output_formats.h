// The formats in which full-text OCR can write a document.
#pragma once

#include <span>

#include "lib/ocrmodel/languages.h"

namespace tarnel {

// In the order in which the form offers them. The numbers are the OCR engine's codes; WordPerfect
// 5.1 and 5.2 share one.
std::span<const NumberedName> OutputFormats();

}  // namespace tarnel
