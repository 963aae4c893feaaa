// Changing what is stored for the class. A change is whole or not at all: the new content of the
// class's INI file, made from what the file holds once the INI writers' turn is taken, is written
// beside it as the last step of the database's transaction, and takes its place once the
// transaction has committed. Each procedure keeps the session's outcome up to date, and has shown
// its failure.
#pragma once

#include "apps/vilinker/class_ini.h"
#include "apps/vilinker/session.h"

namespace tarnel::vilinker {

// The setup with the links of its documents, and the folder levels, as the settings form saves
// them. No levels stands for automatic foldering switched off.
ResultCode ReleaseSetupStore(Session& session, const release::ReleaseSetup& setup,
                             const FolderLevels& levels);

ResultCode ReleaseSetupDelete(Session& session);

// Drops the links, of documents and of folders, to index fields that the class no longer has.
// `complete` tells whether the stored setup still passes the settings form's save. If not, the
// deletion counts as failed until the user completes the setup and stores it.
ResultCode ObsoleteLinksDelete(Session& session, bool& complete);

}  // namespace tarnel::vilinker
