// Which kind of library server the workstation's client is made for.
#pragma once

#include "apps/vilinker/session.h"

namespace tarnel::vilinker {

// trnadmin.ini's VIServerType decides: 1 needs FRNNLIIA.DLL in FRNROOT's DLL directory, 2 needs
// EKDWS.DLL. Without the key, or with 0, it is the first of the two whose library is there.
// A failure has been shown.
ResultCode VIServerTypeGet(Session& session, release::ServerType& type);

}  // namespace tarnel::vilinker
