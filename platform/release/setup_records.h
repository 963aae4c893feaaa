// A release setup in the capture database.
//
// The class's REL record holds:
//   values      full-text storage, image format, routed (0 or 1), the timed priorities (bit n for
//               Priority n), route target
//   switches    release separator pages, automatic foldering
//   shortTexts  the names of the index class, the workflow and the workbasket
//   longTexts   their ids in decimal, then the library server
//   startTime, endTime
// Each link is a RELCOL record: the capture index field's id, and the text "ID,NAME" of the key
// field.
#pragma once

#include <functional>
#include <optional>

#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrobj.h"
#include "platform/release/release_setup.h"

namespace tarnel::release {

// The last step of a change's transaction, as of something that must stand or fall with it: its
// failure aborts the transaction.
using BeforeCommit = std::function<ResultCode()>;

// Every operation holds its locks only while it runs, and every change is one transaction.
class SetupRecords {
 public:
  SetupRecords(LmrDatabase& database, LmrId docClassId)
      : database_(database), docClassId_(docClassId) {}

  // LMR_NOT_FOUND when there is no such class.
  ResultCode FindClass();

  ResultCode ListIndexFields(Items& fields);

  // Nothing when the class has no setup. The links' index fields come without their names.
  ResultCode Load(std::optional<ReleaseSetup>& setup);

  ResultCode Save(const ReleaseSetup& setup, const BeforeCommit& beforeCommit = {});
  ResultCode Delete(const BeforeCommit& beforeCommit = {});

  // Deletes the links to index fields that are not among `fields`, and gives the setup as it then
  // stands, read in the same transaction; nothing when the class has none. The links' index fields
  // come without their names.
  ResultCode KeepLinksTo(const Items& fields, std::optional<ReleaseSetup>& setup,
                         const BeforeCommit& beforeCommit = {});

 private:
  LmrDatabase& database_;
  LmrId docClassId_;
};

}  // namespace tarnel::release
