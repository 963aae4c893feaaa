// Telling the user about a failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/vlx/error.h"

namespace tarnel {

// Records and logs the failure, shows one box with the stop icon and returns `code`. The box holds
// the record's earlier message when the user has not seen it yet, else `text`. Without a text, an
// application code takes it from the string table, else from the message file.
ResultCode VlxReportError(VlxError& error, ResultCode code, std::string_view text = {},
                          VlxErrorValues values = {}, SourceLine where = SourceLine::Here());

// The same with the information icon.
ResultCode VlxReportInfo(VlxError& error, ResultCode code, std::string_view text = {},
                         VlxErrorValues values = {}, SourceLine where = SourceLine::Here());

// The record's stored message or, when it holds none, the message file's text for `code` (at most
// 80 bytes). When there is an insert, the first two "%s" are replaced and the result is cut to 255.
std::string VlxFormatMessage(VlxError& error, ResultCode code, std::string_view insert1 = {},
                             std::string_view insert2 = {});

// The message file's text for `code`, whatever message the record holds. It is never empty: without
// a text it names the code and the file.
std::string VlxMessageText(VlxError error, ResultCode code, std::string_view insert = {});

}  // namespace tarnel
