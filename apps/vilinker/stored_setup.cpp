/*
 * Changes the database and the class's INI file together. Each public procedure hands StoreWhole a
 * database half and an INI half; the database half gets the INI half as a callback to run before
 * its commit, and the file is put in place after that. The procedures then set the session's
 * outcome, which tells the host how the run went.
 */
#include "apps/vilinker/stored_setup.h"

#include <algorithm>
#include <optional>

namespace tarnel::vilinker {
namespace {

constexpr std::string_view kFolderProcedure = "vilinker.Bas:VIFolderLinksSave";

using DatabaseHalf = std::function<ResultCode(const release::BeforeCommit&)>;
using IniHalf = std::function<ResultCode(os::ProfileChange&)>;

// Runs `databaseHalf` as the procedure's body. It is to run `iniHalf`'s preparation as its
// transaction's last step, and what it prepared is placed once the transaction has committed. No
// box waits on the user while the setup's records are locked, or while a prepared change keeps the
// other writers of INI files there waiting for their turn.
ResultCode StoreWhole(Session& session, std::string_view procedure,
                      const DatabaseHalf& databaseHalf, const IniHalf& iniHalf) {
  std::optional<os::ProfileChange> change(std::in_place);
  // Kept apart from the transaction's result, so that a failed preparation is told from a database
  // failure and gets its own box and procedure name.
  ResultCode prepared = kOk;
  const auto store = [&] {
    const ResultCode result = databaseHalf([&] { return prepared = iniHalf(*change); });
    // Comes inside the trapped body, so that the INI writers' turn is given up before Trap shows a
    // box.
    if (result != kOk) change.reset();
    // kEnded keeps Trap from showing the database's box for a failure that gets the INI file's box
    // below.
    return prepared == kOk ? result : kEnded;
  };
  const ResultCode stored = session.Trap(procedure, store, kDatabaseProblem);
  const auto failure = [](ResultCode result) { return [result] { return result; }; };
  if (prepared != kOk) return session.Trap(kFolderProcedure, failure(prepared), kIniProblem);
  TARNEL_TRY(stored);
  const ResultCode placed = VlxFileExceptionCode(change->Place());
  // Again before any box. If Place failed, the records are already committed and only the INI file
  // is still the old one.
  change.reset();
  return session.Trap(kFolderProcedure, failure(placed), kIniNotReplaced);
}

IniHalf VIFolderLinksSave(const Session& session, const FolderLevels& levels) {
  return [&session, &levels](os::ProfileChange& change) {
    return PrepareFolderLevels(session.classIni, levels, change);
  };
}

}  // namespace

ResultCode ReleaseSetupStore(Session& session, const release::ReleaseSetup& setup,
                             const FolderLevels& levels) {
  const auto save = [&](const release::BeforeCommit& beforeCommit) {
    return session.RSetup1.SaveSetup(setup, beforeCommit);
  };
  TARNEL_TRY(
      StoreWhole(session, "vilinker.bas:VIDocLinksSave", save, VIFolderLinksSave(session, levels)));
  // An outcome that stood for something lacking turns into its success; HOSTCODE_EXISTING stays as
  // it is.
  if (session.outcome == HOSTCODE_NOT_ADDED) session.outcome = HOSTCODE_SAVED;
  if (session.outcome == HOSTCODE_OBSOLETE_DELETE_FAILED) {
    session.outcome = HOSTCODE_OBSOLETE_DELETED;
  }
  return kOk;
}

ResultCode ReleaseSetupDelete(Session& session) {
  // Set first, so that an early return below leaves the failure standing.
  session.outcome = HOSTCODE_DELETE_FAILED;
  const auto remove = [&](const release::BeforeCommit& beforeCommit) {
    return session.RSetup1.DeleteSetup(beforeCommit);
  };
  const FolderLevels none;
  TARNEL_TRY(StoreWhole(session, "vilinker.bas:ReleaseSetupDelete", remove,
                        VIFolderLinksSave(session, none)));
  session.outcome = HOSTCODE_DELETED;
  return kOk;
}

ResultCode ObsoleteLinksDelete(Session& session, bool& complete) {
  session.outcome = HOSTCODE_OBSOLETE_DELETE_FAILED;

  release::Items fields;
  std::optional<release::ReleaseSetup> setup;
  const auto dropDocumentLinks = [&](const release::BeforeCommit& beforeCommit) {
    // Must come before KeepLinksTo, which is handed the step that runs dropFolderLinks: measured
    // against an empty list, every folder link would be dropped.
    TARNEL_TRY(session.RSetup1.ListIndexFields(fields));
    return session.RSetup1.KeepLinksTo(fields, setup, beforeCommit);
  };
  FolderLevels levels;
  const auto dropFolderLinks = [&](os::ProfileChange& change) {
    const auto drop = [&](FolderLevels& stored) {
      for (release::LinkedClass& level : stored) {
        // A level that loses its last link stays in the list without links, which is what can make
        // `complete` false below.
        std::erase_if(level.links, [&](const release::FieldLink& link) {
          return release::FindById(fields, link.indexField.id) == nullptr;
        });
      }
      levels = stored;
    };
    return PrepareFolderEdit(session.classIni, drop, change);
  };
  TARNEL_TRY(
      StoreWhole(session, "vilinker.bas:ObsoleteLinksDelete", dropDocumentLinks, dropFolderLinks));

  // Without a setup there is nothing for a save to refuse.
  complete = !setup || (setup->documents.IsComplete() &&
                        std::ranges::all_of(levels, &release::LinkedClass::IsComplete));
  if (complete) session.outcome = HOSTCODE_OBSOLETE_DELETED;
  return kOk;
}

}  // namespace tarnel::vilinker
