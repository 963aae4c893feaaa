#include "apps/vilinker/stored_setup.h"

#include <algorithm>

namespace tarnel::vilinker {

ResultCode VIDocLinksSave(Session& session, const release::ReleaseSetup& setup) {
  const auto save = [&] { return session.RSetup1.SaveSetup(setup); };
  TARNEL_TRY(session.Trap("vilinker.bas:VIDocLinksSave", save, kDatabaseProblem));
  if (session.outcome == HOSTCODE_NOT_ADDED) session.outcome = HOSTCODE_SAVED;
  return kOk;
}

ResultCode VIFolderLinksSave(Session& session, const FolderLevels& levels) {
  const auto save = [&] { return WriteFolderLevels(session.classIni, levels); };
  return session.Trap("vilinker.Bas:VIFolderLinksSave", save, kIniProblem);
}

ResultCode ReleaseSetupStore(Session& session, const release::ReleaseSetup& setup,
                             const FolderLevels& levels) {
  TARNEL_TRY(VIDocLinksSave(session, setup));
  TARNEL_TRY(VIFolderLinksSave(session, levels));
  if (session.outcome == HOSTCODE_OBSOLETE_DELETE_FAILED) {
    session.outcome = HOSTCODE_OBSOLETE_DELETED;
  }
  return kOk;
}

ResultCode ReleaseSetupDelete(Session& session) {
  session.outcome = HOSTCODE_DELETE_FAILED;
  const auto remove = [&] { return session.RSetup1.DeleteSetup(); };
  TARNEL_TRY(session.Trap("vilinker.bas:ReleaseSetupDelete", remove, kDatabaseProblem));
  TARNEL_TRY(VIFolderLinksSave(session, {}));
  session.outcome = HOSTCODE_DELETED;
  return kOk;
}

ResultCode ObsoleteLinksDelete(Session& session, bool& complete) {
  constexpr std::string_view kProcedure = "vilinker.bas:ObsoleteLinksDelete";
  session.outcome = HOSTCODE_OBSOLETE_DELETE_FAILED;

  release::Items fields;
  std::optional<release::ReleaseSetup> setup;
  const auto dropDocumentLinks = [&] {
    TARNEL_TRY(session.RSetup1.ListIndexFields(fields));
    TARNEL_TRY(session.RSetup1.KeepLinksTo(fields));
    return session.RSetup1.LoadSetup(setup);
  };
  TARNEL_TRY(session.Trap(kProcedure, dropDocumentLinks, kDatabaseProblem));

  FolderLevels levels;
  const auto dropFolderLinks = [&] {
    TARNEL_TRY(ReadFolderLevels(session.classIni, levels));
    size_t dropped = 0;
    for (release::LinkedClass& level : levels) {
      dropped += std::erase_if(level.links, [&](const release::FieldLink& link) {
        return release::FindById(fields, link.indexField.id) == nullptr;
      });
    }
    return dropped == 0 ? kOk : VIFolderLinksSave(session, levels);
  };
  TARNEL_TRY(session.Trap(kProcedure, dropFolderLinks, kIniProblem));

  // Without a setup there is nothing for a save to refuse.
  complete = !setup || (setup->documents.IsComplete() &&
                        std::ranges::all_of(levels, &release::LinkedClass::IsComplete));
  if (complete) session.outcome = HOSTCODE_OBSOLETE_DELETED;
  return kOk;
}

}  // namespace tarnel::vilinker
