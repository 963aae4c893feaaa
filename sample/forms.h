// The sample documents. Every name, address and number in them is made up.
#pragma once

#include "sample/form_painter.h"

namespace tarnel::sample {

Form DrawInvoice();  // two pages
Form DrawClaim();    // three pages
Form DrawOrder();    // one page

}  // namespace tarnel::sample
