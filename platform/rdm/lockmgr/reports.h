// The lock manager's answers to LM_STATUS.
#pragma once

#include <optional>

#include "platform/rdm/lockmgr/lock_table.h"
#include "platform/rdm/packet.h"

namespace tarnel::rdm {

// The reply, of LmReplySize(request) bytes; what lies beyond the request's dimensions is left out.
// None when the code is unknown, or the index or a dimension exceeds the tables.
std::optional<Packet> Report(const LockTable& table, const LmStatusRequest& request);

}  // namespace tarnel::rdm
