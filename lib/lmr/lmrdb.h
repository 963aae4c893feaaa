// A connection to the capture database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/lmr/bnmi.h"
#include "lib/lmr/lmrcodes.h"
#include "lib/lmr/lmrlock.h"
#include "lib/vlx/error.h"
#include "lib/vlx/vlxfile2.h"
#include "platform/os/file.h"
#include "platform/os/fixed_text.h"
#include "platform/rdm/rdm.h"

namespace tarnel {

namespace rdm {
class DirectoryHold;
}

// The engine's error callback, which every program that uses this layer exports. It does nothing:
// failures reach the log through their statuses.
extern "C" void RDMERRORCALLBACK(RdmStatus status, const char* text);

// Logins or opens that have not been ended yet.
using LmrUseCount = int16_t;

// Records and logs a failure of this layer; kOk records nothing. An engine status other than 0
// takes the place of `code` in the error object, folded into a code of its own. Returns `code`.
ResultCode LmrRecordFailure(VlxError& error, ResultCode code, RdmStatus status, int32_t value3,
                            std::string_view text, SourceLine where);

constexpr ResultCode LmrFoldStatus(RdmStatus status) {
  constexpr ResultCode kFoldedBase = 0x22000;
  constexpr int kPositiveOffset = 1900;
  return kFoldedBase | static_cast<ResultCode>(status < 0 ? -status : status + kPositiveOffset);
}

class LmrBatch;

// How BatchDatabaseLogin comes by its database, which lies in a directory named after the batch.
using BatchLoginFlags = unsigned;
enum : BatchLoginFlags {
  kBatchLoginCreate = 1,     // Make it: the setup of the main database, and the batch's header.
  kBatchLoginCopyLocal = 2,  // Work on a copy in the local directory, if one is set.
  kBatchLoginUseLocal = 4,   // Work on what the local directory already holds.
  kBatchLoginSemaphore = 8,  // Fail at once if another program holds the batch in this way.
};

// What a copy of a database gets in place of the batch records.
enum class BatchFiles { kCopy, kEmpty };

// One engine task, and the lock set and transaction that all record objects opened on it share.
// It must outlive the time for which they are open. Failures are logged and never shown.
class LmrDatabase {
 public:
  static constexpr size_t kMaxDirectory = 34;
  static constexpr size_t kMaxUserName = 8;

  explicit LmrDatabase(const VlxEnvironment* environment);
  LmrDatabase(const LmrDatabase&) = delete;
  LmrDatabase& operator=(const LmrDatabase&) = delete;

  // Logs out. A transaction that is still open is lost.
  ~LmrDatabase();

  // To be called before Login. A trailing "\" is dropped from the directory.
  void SetDirectory(std::string_view directory);
  void SetLocalDirectory(std::string_view directory) { localDirectory_ = directory; }
  void SetUserName(std::string_view name);

  // A program that names its instance has RDMERRORCALLBACK installed at Login; 0 is none.
  void SetInstance(uint16_t instance) { instance_ = instance; }

  // Opens the database and checks its version. Without `open`, a main connection only checks its
  // settings, which is enough for the batch store. A main connection logs in once in its life.
  ResultCode Login(bool open = true);

  // kOk also when the connection is not logged in.
  ResultCode Logout();

  // Frees the lock set when it is one for reading. Write locks end with their transaction.
  void ReleaseReadLocks();

  // Hands the task to RdmOrdinal134 and ignores the answer.
  ResultCode Ordinal134();

  // ---- Private batch databases (lmrbatdb.cpp)

  // From now on, record objects opened on this connection bind to the batch's own database.
  // kErrBatchDatabaseInUse when another program has it. A failure removes the directory only if
  // this call has filled it.
  ResultCode BatchDatabaseLogin(const LmrBatch& batch, BatchLoginFlags flags);

  // The record objects bound to it must be closed first. With `keep`, a local copy takes the place
  // of the batch's database; when that fails, both stay as they were. While another program has
  // that database open, kErrSharingViolation, and when one has changed it since the copy was
  // taken, kErrBatchDatabaseChanged: the private one then stays logged in, and the copy back
  // pending. kOk when none is logged in.
  ResultCode BatchDatabaseLogout(bool keep);

  // Copies a database into the directory `target`, which is made if it is missing; with
  // BatchFiles::kEmpty it must not hold one yet. After a failed copy it holds none, unless another
  // task has that open.
  ResultCode XferDatabaseFiles(std::string_view source, std::string_view target,
                               BatchFiles batchFiles);

  // The counter that all programs share; it starts at 1. NextUniqueNumber gives it and counts up.
  ResultCode GetUniqueNumber(uint32_t& value);
  ResultCode SetUniqueNumber(uint32_t& previous, uint32_t value);
  ResultCode NextUniqueNumber(uint32_t& value);

  // ---- Failures and state

  // See LmrRecordFailure.
  ResultCode SetRdmError(ResultCode code, RdmStatus status = kRdmOk,
                         SourceLine where = SourceLine::Here());
  const VlxError& GetError() const { return error_; }

  std::string_view directory() const { return directory_; }
  std::string_view userName() const { return userName_; }
  RdmStatus lastStatus() const { return lastStatus_; }
  bool IsLoggedIn() const { return loginCount_ > 0; }
  bool IsBatchDatabase() const { return isBatchDatabase_; }
  bool IsTransactionOpen() const { return transactionOpen_; }

  // The name catalog; null until a main connection has tried its Login.
  LmrCatalog* catalog() const { return catalog_.get(); }

  // The first requests that were granted. Later ones must stay within them until they are freed.
  const LmrLockList& heldLocks() const { return heldLocks_; }

 private:
  friend class LmrObject;
  friend class LmrUniqueNumber;

  ResultCode Connect(bool open);
  ResultCode CheckDirectories();
  ResultCode StartTask();
  ResultCode MakeEngineUserId();
  std::string PrivateUserName() const;
  ResultCode ConfigureTask(const std::string& path);
  ResultCode OpenDatabase();
  ResultCode CheckVersion();
  ResultCode Check(RdmStatus status, ResultCode code = kErrEngine,
                   SourceLine where = SourceLine::Here());

  // Logs `method` when `result` is a failure, and returns `result`.
  ResultCode Finish(std::string_view method, ResultCode result,
                    SourceLine where = SourceLine::Here());

  // The engine has ended the transaction, and with it every lock.
  void ForgetTransaction();

  ResultCode EnterBatchDatabase(const LmrBatch& batch, BatchLoginFlags flags);
  ResultCode ConnectBatchDatabase(BatchLoginFlags flags);
  ResultCode AddBatchHeader(const LmrBatch& batch);
  std::string SemaphorePath() const { return batchDirectory_ + ".SEM"; }
  ResultCode TakeSemaphore();
  void ReleaseSemaphore();
  ResultCode HoldBatchDirectory(rdm::DirectoryHold& hold);
  ResultCode CheckUnchangedSinceCopy();
  ResultCode CopyBack();
  // As XferDatabaseFiles; `copied` gets the versions of the record files that the target holds.
  using RdmFileVersions = std::vector<RdmFileVersion>;
  ResultCode Transfer(std::string_view source, std::string_view target, BatchFiles batchFiles,
                      RdmFileVersions* copied);
  ResultCode PrepareTarget(std::string_view target, BatchFiles batchFiles);
  ResultCode CopyFileSet(std::string_view source, std::string_view target, BatchFiles batchFiles,
                         RdmFileVersions* copied);
  ResultCode Count(CounterOperation operation, uint32_t& found, uint32_t newValue = 0);

  VlxError error_;
  os::FixedText<255> directory_;
  os::FixedText<255> localDirectory_;
  os::FixedText<49> userName_;
  os::FixedText<13> shortUserId_;
  std::string engineUserId_;
  uint16_t instance_ = 0;

  RdmTask task_;
  bool taskOpen_ = false;
  std::unique_ptr<LmrCatalog> catalog_;  // It stays after Logout, and so bars a second Login.
  LmrUseCount loginCount_ = 0;
  RdmStatus lastStatus_ = kRdmOk;
  LmrLockList heldLocks_;
  bool transactionOpen_ = false;

  // While a private batch database is logged in, record objects bind to its connection.
  std::unique_ptr<LmrDatabase> batchConnection_;
  bool batchLoggedIn_ = false;
  bool isBatchDatabase_ = false;  // Set on the private connection before its Login.
  std::string batchDirectory_;
  os::File semaphore_;
  bool copyBack_ = false;           // The private database is a local copy.
  RdmFileVersions copiedVersions_;  // What the batch directory held when the copy was taken.
  RdmFileVersions localVersions_;   // What the copy held then.
};

}  // namespace tarnel
