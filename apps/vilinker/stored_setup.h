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

ResultCode ReleaseSetupDelete(Session& session);

// Drops the links, of documents and of folders, to index fields that the class no longer has.
ResultCode ObsoleteLinksDelete(Session& session);

}  // namespace tarnel::vilinker
