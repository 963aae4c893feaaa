/*
 * Answers a setup program's questions about the library and passes its changes of the stored setup
 * on to SetupRecords. A question runs through Ask, which needs the server name that Logon left in
 * server_, and through Reach, which loads the description again before it looks the server up. The
 * database side needs OpenDocClass first, because Records() works with the login and class id kept
 * there. Failures of both sides meet in Fail, which fills what ExtRc and GetErrorString return.
 */
#include "platform/release/rsetup.h"

#include "lib/vlx/report.h"
#include "platform/os/text.h"
#include "platform/release/password.h"

namespace tarnel::release {

ResultCode ZEPHRSetup::CreateDepot() {
  const ResultCode result = depot_.Load();
  return result == kOk ? kOk : Fail(result, depot_.problem());
}

ResultCode ZEPHRSetup::ListServers(std::vector<std::string>& servers) {
  servers.clear();
  TARNEL_TRY(CreateDepot());
  for (const LibraryServer& each : depot_.servers()) {
    if (each.type == sessionType_) servers.push_back(each.name);
  }
  return kOk;
}

ResultCode ZEPHRSetup::Logon(std::string_view server, std::string_view userId,
                             const std::string& password) {
  // Dropping the earlier logon first means that whatever fails below leaves server_ empty, so Ask
  // refuses until a logon succeeds.
  Logoff();
  const LibraryServer* library = nullptr;
  TARNEL_TRY(Reach(server, library));
  // User ids are looked up in upper case, so "admin" finds ADMIN; the password is compared as
  // typed.
  const User* user = FindByName(library->users, os::ToUpper(userId));
  // An unknown user and a wrong password end in the same message. The null test must come first,
  // as without a user there is no hash to check.
  if (user == nullptr || !PasswordMatches(password, user->passwordHash)) {
    return Fail(kErrLogonRefused, "The library server refused the logon.");
  }
  server_ = server;
  return kOk;
}

ResultCode ZEPHRSetup::ListClasses(Items& classes) {
  return Ask([&](const LibraryServer& library) {
    classes.assign(library.classes.begin(), library.classes.end());
    return kOk;
  });
}

ResultCode ZEPHRSetup::ListKeyFields(std::string_view className, Items& keyFields) {
  return Ask([&](const LibraryServer& library) {
    const IndexClass* indexClass = FindByName(library.classes, className);
    if (indexClass == nullptr) return Missing(className);
    keyFields = indexClass->keyFields;
    return kOk;
  });
}

ResultCode ZEPHRSetup::ListWorkFlows(Items& workflows) {
  return List(&LibraryServer::workflows, workflows);
}

ResultCode ZEPHRSetup::ListWorkBaskets(Items& workbaskets) {
  return List(&LibraryServer::workbaskets, workbaskets);
}

ResultCode ZEPHRSetup::GetWorkflowID(std::string_view name, int32_t& id) {
  return GetId(&LibraryServer::workflows, name, id);
}

ResultCode ZEPHRSetup::GetWorkbasketID(std::string_view name, int32_t& id) {
  return GetId(&LibraryServer::workbaskets, name, id);
}

ResultCode ZEPHRSetup::OpenDocClass(std::string_view databaseDirectory,
                                    std::string_view databaseUser, LmrId docClassId) {
  database_.SetDirectory(databaseDirectory);
  database_.SetUserName(databaseUser);
  const ResultCode login = database_.Login();
  // The engine's own code tells why, as the other programs tell it.
  TARNEL_TRY(Note(login == kErrEngine ? database_.GetError().code : login));
  docClassId_ = docClassId;
  // Records() reads docClassId_, so the id must be set before this call. A missing class gets a
  // message of its own; other failures go through Note.
  const ResultCode result = Records().FindClass();
  if (result != LMR_NOT_FOUND) return Note(result);
  return Fail(kErrUnknownDocClass,
              os::Format("The capture database has no document class %08X.", docClassId));
}

ResultCode ZEPHRSetup::SaveSetup(const ReleaseSetup& setup, const BeforeCommit& beforeCommit) {
  return Change([&](const BeforeCommit& step) { return Records().Save(setup, step); },
                beforeCommit);
}

ResultCode ZEPHRSetup::DeleteSetup(const BeforeCommit& beforeCommit) {
  return Change([&](const BeforeCommit& step) { return Records().Delete(step); }, beforeCommit);
}

ResultCode ZEPHRSetup::KeepLinksTo(const Items& fields, std::optional<ReleaseSetup>& setup,
                                   const BeforeCommit& beforeCommit) {
  return Change(
      [&](const BeforeCommit& step) { return Records().KeepLinksTo(fields, setup, step); },
      beforeCommit);
}

ResultCode ZEPHRSetup::Reach(std::string_view name, const LibraryServer*& server) {
  TARNEL_TRY(CreateDepot());
  server = FindByName(depot_.servers(), name);
  // A server of the other session type counts as absent. This holds after a logon too: a changed
  // sessionType_ makes the next question fail with kErrNoServer.
  if (server != nullptr && server->type == sessionType_) return kOk;
  return Fail(kErrNoServer, "There is no library server '" + std::string(name) + "'.");
}

ResultCode ZEPHRSetup::Ask(const std::function<ResultCode(const LibraryServer&)>& question) {
  if (server_.empty()) return Fail(kErrNotLoggedOn, "No user is logged on to a library server.");
  const LibraryServer* library = nullptr;
  TARNEL_TRY(Reach(server_, library));
  return question(*library);
}

ResultCode ZEPHRSetup::List(Items LibraryServer::*list, Items& items) {
  return Ask([&](const LibraryServer& library) {
    items = library.*list;
    return kOk;
  });
}

ResultCode ZEPHRSetup::GetId(Items LibraryServer::*list, std::string_view name, int32_t& id) {
  return Ask([&](const LibraryServer& library) {
    const Item* item = FindByName(library.*list, name);
    // On a missing name `id` keeps its earlier value, so callers must look at the result first.
    if (item == nullptr) return Missing(name);
    id = item->id;
    return kOk;
  });
}

ResultCode ZEPHRSetup::Missing(std::string_view name) {
  return Fail(kErrNotInLibrary, "'" + std::string(name) + "' does not exist in the library.");
}

ResultCode ZEPHRSetup::Note(ResultCode databaseResult) {
  // Success does not clear lastCode_ and lastText_, so ExtRc may still tell of an earlier call's
  // failure.
  if (databaseResult == kOk) return kOk;
  const std::string text = VlxFormatMessage(messages_, databaseResult);
  return Fail(databaseResult,
              text.empty() ? os::Format("Capture database error 0x%08X.", databaseResult) : text);
}

ResultCode ZEPHRSetup::Change(const std::function<ResultCode(const BeforeCommit&)>& change,
                              const BeforeCommit& beforeCommit) {
  ResultCode callers = kOk;
  // The wrapper keeps the caller's own result apart from the database's. If beforeCommit fails,
  // its code comes back unchanged and skips Note; if the change fails earlier, or the commit after
  // it, `callers` is still kOk and Note records the result.
  const ResultCode result = change([&] { return callers = beforeCommit ? beforeCommit() : kOk; });
  return callers != kOk ? callers : Note(result);
}

ResultCode ZEPHRSetup::Fail(ResultCode code, std::string text) {
  lastCode_ = code;
  lastText_ = std::move(text);
  return code;
}

}  // namespace tarnel::release
