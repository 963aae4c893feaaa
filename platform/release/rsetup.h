// The release-setup control: a setup program's one way to the library and to the stored setup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/lmr/lmrdb.h"
#include "platform/release/depot.h"
#include "platform/release/setup_records.h"

namespace tarnel::release {

// A failure is returned, and kept for ExtRc and GetErrorString. Nothing is shown; only the database
// layer logs.
class ZEPHRSetup {
 public:
  explicit ZEPHRSetup(const VlxEnvironment& environment)
      : messages_(&environment), database_(&environment) {}

  // ---- The library

  // Creates the object "Depot.Document", which tells whether there is a library at all.
  ResultCode CreateDepot();

  // Only the servers of this type can be listed and logged on to.
  void SetSessionType(ServerType type) { sessionType_ = type; }
  ResultCode ListServers(std::vector<std::string>& servers);

  // Ends an earlier logon, whatever the result. The password is not kept.
  ResultCode Logon(std::string_view server, std::string_view userId, const std::string& password);
  void Logoff() { server_.clear(); }

  // The server of the logon; empty without one.
  const std::string& server() const { return server_; }

  // These need a logon.
  ResultCode ListClasses(Items& classes);
  ResultCode ListKeyFields(std::string_view className, Items& keyFields);
  ResultCode ListWorkFlows(Items& workflows);
  ResultCode ListWorkBaskets(Items& workbaskets);
  ResultCode GetWorkflowID(std::string_view name, int32_t& id);
  ResultCode GetWorkbasketID(std::string_view name, int32_t& id);

  // ---- The capture database; see SetupRecords

  // Logs in and finds the class. To be called once, and to succeed before the rest is used.
  ResultCode OpenDocClass(std::string_view databaseDirectory, std::string_view databaseUser,
                          LmrId docClassId);
  ResultCode CloseDocClass() { return Note(database_.Logout()); }

  ResultCode ListIndexFields(Items& fields) { return Note(Records().ListIndexFields(fields)); }
  ResultCode LoadSetup(std::optional<ReleaseSetup>& setup) { return Note(Records().Load(setup)); }
  // A failure of `beforeCommit` is returned as it is, and is not kept as the control's.
  ResultCode SaveSetup(const ReleaseSetup& setup, const BeforeCommit& beforeCommit = {});
  ResultCode DeleteSetup(const BeforeCommit& beforeCommit = {});
  ResultCode KeepLinksTo(const Items& fields, std::optional<ReleaseSetup>& setup,
                         const BeforeCommit& beforeCommit = {});

  // ---- The last failure

  ResultCode ExtRc() const { return lastCode_; }
  const std::string& GetErrorString() const { return lastText_; }

 private:
  ResultCode Fail(ResultCode code, std::string text);
  ResultCode Note(ResultCode databaseResult);
  ResultCode Change(const std::function<ResultCode(const BeforeCommit&)>& change,
                    const BeforeCommit& beforeCommit);
  SetupRecords Records() { return {database_, docClassId_}; }

  ResultCode Reach(std::string_view name, const LibraryServer*& server);
  ResultCode Ask(const std::function<ResultCode(const LibraryServer&)>& question);
  ResultCode List(Items LibraryServer::*list, Items& items);
  ResultCode GetId(Items LibraryServer::*list, std::string_view name, int32_t& id);
  ResultCode Missing(std::string_view name);

  DepotDocument depot_;
  ServerType sessionType_ = ServerType::kNetwork;
  std::string server_;

  VlxError messages_;
  LmrDatabase database_;
  LmrId docClassId_ = 0;

  ResultCode lastCode_ = kOk;
  std::string lastText_;
};

}  // namespace tarnel::release
