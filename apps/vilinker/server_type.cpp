#include "apps/vilinker/server_type.h"

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/profile.h"
#include "platform/os/text.h"

namespace tarnel::vilinker {
namespace {

using release::ServerType;

constexpr std::string_view kProcedure = "vilinker.Bas:VIServerTypeGet";
constexpr int kAnyType = 0;

constexpr struct {
  ServerType type;
  std::string_view library;
} kClients[] = {{ServerType::kNetwork, "FRNNLIIA.DLL"}, {ServerType::kHost, "EKDWS.DLL"}};

}  // namespace

ResultCode VIServerTypeGet(Session& session, ServerType& type) {
  int wanted = kAnyType;
  const auto readSetting = [&] {
    const std::string text = os::GetProfileString("trnadmin.ini", "Tarnel", "VIServerType");
    wanted = text.empty() ? kAnyType : os::ParseNumber<int>(text).value_or(-1);
    if (wanted >= kAnyType && wanted <= static_cast<int>(ServerType::kHost)) return kOk;
    return session.Raise("VIServerType in trnadmin.ini must be 0, 1 or 2.");
  };
  TARNEL_TRY(session.Trap(kProcedure, readSetting, kIniProblem));

  const auto findClient = [&] {
    const std::string directory = os::JoinPath(release::ClientRoot().value_or(""), "DLL");
    for (const auto& client : kClients) {
      type = client.type;
      const bool fits = wanted == kAnyType || wanted == static_cast<int>(type);
      if (fits && os::Exists(os::JoinPath(directory, client.library))) return kOk;
    }
    return session.Raise("The client library is missing from " + directory + ".");
  };
  return session.Trap(kProcedure, findClient,
                      "A problem occured while accessing a required file. The file may not exist.");
}

}  // namespace tarnel::vilinker
