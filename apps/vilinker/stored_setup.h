// Changing what is stored for the class: the capture database first, and only then its INI file.
// Each procedure keeps the session's outcome up to date, and has shown its failure.
#pragma once

#include "apps/vilinker/class_ini.h"
#include "apps/vilinker/session.h"

namespace tarnel::vilinker {

// The setup with the links of its documents, in one transaction.
ResultCode VIDocLinksSave(Session& session, const release::ReleaseSetup& setup);

// No levels stands for automatic foldering switched off.
ResultCode VIFolderLinksSave(Session& session, const FolderLevels& levels);

// Both, as the settings form saves them: the database first, then the INI file.
ResultCode ReleaseSetupStore(Session& session, const release::ReleaseSetup& setup,
                             const FolderLevels& levels);

ResultCode ReleaseSetupDelete(Session& session);

// Drops the links, of documents and of folders, to index fields that the class no longer has.
// `complete` tells whether the stored setup still passes the settings form's save. If not, the
// deletion counts as failed until the user completes the setup and stores it.
ResultCode ObsoleteLinksDelete(Session& session, bool& complete);

}  // namespace tarnel::vilinker
