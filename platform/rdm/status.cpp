#include "platform/rdm/status.h"

#include <utility>

namespace tarnel {

const char* RdmStatusText(RdmStatus status) {
  static constexpr std::pair<RdmStatus, const char*> kTexts[] = {
      {kRdmOk, "no error"},
      {kRdmEndOfSet, "end of set"},
      {kRdmNotFound, "not found"},
      {kRdmDuplicate, "duplicate key"},
      {kRdmUnavailable, "the lock is not available"},
      {kRdmNoSuchRecord, "no such record"},
      {kRdmNoDatabase, "the database is missing"},
      {kRdmNotAMember, "the record is not a member of the set"},
      {kRdmAlreadyOpen, "already open"},
      {kRdmInTransaction, "a transaction is already open"},
      {kRdmLocksNeeded, "locks cannot be freed inside a transaction"},
      {kRdmNoLockManager, "the lock manager can be neither reached nor started"},
      {kRdmBadDatabase, "the database is damaged or of another kind"},
      {kRdmBadArgument, "invalid argument"},
      {kRdmNotOpen, "the task or its database is not open"},
      {kRdmNoCurrent, "no current record"},
      {kRdmWrongType, "the current record is of another type"},
      {kRdmNoTransaction, "no transaction is open"},
      {kRdmAlreadyMember, "the record is already a member of the set"},
      {kRdmNoSpace, "no space left"},
      {kRdmIoError, "a file could not be read or written"},
      {kRdmAccessDenied, "access to the files of the capture database was denied"},
      {kRdmDatabaseExists, "the database exists already"},
      {kRdmUnknownUser, "no such user"},
      {kRdmBadMessage, "invalid lock-manager message"},
      {kRdmTableFull, "the lock manager's tables are full"},
      {kRdmDatabaseInUse, "the database is in use"},
      {kRdmFileBusy, "a database file is busy"},
      {kRdmLockQueueFull, "the lock queue is full"},
      {kRdmConnectionLost, "the connection to the lock manager is lost"},
      {kRdmUserIdTaken, "the user id is already logged in"},
      {kRdmAlreadyLocked, "the lock is already held"},
      {kRdmRecovered, "the database has been recovered"},
  };
  for (const auto& [known, text] : kTexts) {
    if (known == status) return text;
  }
  return "unknown status";
}

}  // namespace tarnel
