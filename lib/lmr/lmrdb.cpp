// Logging in to the capture database, and out of it.
#include "lib/lmr/lmrdb.h"

#include "lib/lmr/lmrnum.h"
#include "lib/vlx/text.h"

namespace tarnel {
namespace {

constexpr const char* kCatalogFile = "CATALOG.DAT";
constexpr uint32_t kOption70Value = 0x10C;
constexpr uint32_t kOption71Value = 0x83;
constexpr int kPageSize = 4096;
constexpr int kCacheKb = 256;
// 256 * 1024 / 4096 gives 64 pages.
constexpr int16_t kCachePages = kCacheKb * 1024 / kPageSize;
constexpr int16_t kIndexPages = 8;
constexpr int16_t kMaxFiles = 15;
constexpr int16_t kLockWaitMilliseconds = 300;

ResultCode OpenFailureCode(RdmStatus status) {
  switch (status) {
    case kRdmNoDatabase:
      return kErrNoDatabase;
    case kRdmBadDatabase:
      return kErrBadDatabase;
    case kRdmUserIdTaken:
      return kErrUserLoggedIn;
    default:
      return kErrEngine;
  }
}

// Without a version record the version stays 0.
ResultCode ReadVersion(LmrUniqueNumber& number, LmrDatabase& database) {
  TARNEL_TRY(number.Open(database, kOpenReadOnly));
  const LmrCloseGuard guard(number);
  // LMR_NOT_FOUND is not kOk, so it has to be sorted out before TARNEL_TRY would return it.
  if (const ResultCode found = number.Next(); found != LMR_NOT_FOUND) {
    TARNEL_TRY(found);
    TARNEL_TRY(number.Read());
  }
  // Closed here and not left to the guard, so that a failure to close reaches the caller.
  return number.Close(kCloseEnd);
}

}  // namespace

extern "C" void RDMERRORCALLBACK(RdmStatus /*status*/, const char* /*text*/) {}

ResultCode LmrRecordFailure(VlxError& error, ResultCode code, RdmStatus status, int32_t value3,
                            std::string_view text, SourceLine where) {
  if (code == kOk) return kOk;
  // A status of 5 is recorded as 0x22000 | 1905 = 0x22771 and -5 as 0x22005, while the caller
  // still gets `code`.
  error.SetError(status == kRdmOk ? code : LmrFoldStatus(status), text,
                 {.value2 = status, .value3 = value3}, Logging::kOn, where);
  return code;
}

LmrDatabase::LmrDatabase(const VlxEnvironment* environment) : error_(environment) {}

LmrDatabase::~LmrDatabase() {
  // The private connection has a task of its own and goes first; left to member destruction, it
  // would outlive this one's Logout.
  batchConnection_.reset();
  Logout();
}

void LmrDatabase::SetDirectory(std::string_view directory) {
  if (directory.ends_with('\\')) directory.remove_suffix(1);
  directory_ = directory;
}

void LmrDatabase::SetUserName(std::string_view name) {
  userName_ = name;
  shortUserId_ = name;
}

ResultCode LmrDatabase::Login(bool open) {
  return Finish("Login", Connect(open || isBatchDatabase_));
}

// The task must exist before paths and options are set on it, and the options are set before the
// database opens. A failure returns at once and, except for a wrong version, leaves an opened task
// to a later Logout, at the latest the destructor's.
ResultCode LmrDatabase::Connect(bool open) {
  TARNEL_TRY(CheckDirectories());
  if (taskOpen_ || catalog_) return SetRdmError(kErrEngine);

  const std::string path = directory_.str() + '\\';
  if (!isBatchDatabase_) TARNEL_TRY(LmrOpenCatalog(path + kCatalogFile, catalog_, &error_));
  if (open) {
    TARNEL_TRY(StartTask());
    TARNEL_TRY(Check(RdmSetPath138(path, task_), kErrDirectoryRefused));
  }
  TARNEL_TRY(MakeEngineUserId());
  if (open) {
    TARNEL_TRY(ConfigureTask(path));
    TARNEL_TRY(OpenDatabase());
    if (!isBatchDatabase_) TARNEL_TRY(CheckVersion());
  }
  // Set last, so that IsLoggedIn stays false after a login that failed halfway.
  loginCount_ = 1;
  return kOk;
}

ResultCode LmrDatabase::CheckDirectories() {
  if (directory_.empty()) return SetRdmError(kErrNoDirectory);
  // The field holds up to 255 characters, so a path of 35 is refused here and not cut.
  if (directory_.view().size() > kMaxDirectory) return SetRdmError(kErrDirectoryTooLong);
  if (localDirectory_.view().size() > kMaxDirectory) return SetRdmError(kErrLocalDirectoryTooLong);
  return kOk;
}

ResultCode LmrDatabase::StartTask() {
  TARNEL_TRY(Check(RdmOpenTask(task_)));
  // Set before the callback is installed, so that Logout closes the task even if that call fails.
  taskOpen_ = true;
  return Check(RdmSetErrorCallback(instance_ != 0 ? RDMERRORCALLBACK : nullptr, task_));
}

ResultCode LmrDatabase::MakeEngineUserId() {
  if (userName_.view().size() > kMaxUserName) return SetRdmError(kErrUserIdTooLong);
  if (isBatchDatabase_) userName_ = PrivateUserName();
  engineUserId_ = userName_.str();
  VlxMakeIdentifier(engineUserId_);
  return kOk;
}

// The last character names the program; 0 stands for its private database.
std::string LmrDatabase::PrivateUserName() const {
  std::string name(userName_.view().substr(0, kMaxUserName));
  // SCAN01 becomes SCAN00; an empty name stays empty.
  if (!name.empty()) name.back() = '0';
  return name;
}

ResultCode LmrDatabase::ConfigureTask(const std::string& path) {
  TARNEL_TRY(Check(RdmSetUserId(engineUserId_, task_)));
  TARNEL_TRY(Check(RdmSetPath30(path, task_)));
  TARNEL_TRY(Check(RdmSetPath31(path, task_)));
  TARNEL_TRY(Check(RdmOption70(kOption70Value, task_)));
  TARNEL_TRY(Check(RdmOption71(kOption71Value, task_)));
  TARNEL_TRY(Check(RdmSetPath28(directory_, task_)));
  TARNEL_TRY(Check(RdmSetPath29(directory_, task_)));
  if (!isBatchDatabase_) {
    const RdmStatus status = RdmSetPages(kCachePages, kIndexPages, task_);
    // kRdmAlreadyOpen does not stop the login, though Check has recorded and logged it by then.
    if (Check(status) != kOk && status != kRdmAlreadyOpen) return kErrEngine;
  }
  TARNEL_TRY(Check(RdmSetMaxFiles(kMaxFiles, task_)));
  return isBatchDatabase_ ? Check(RdmSetCommType(kRdmCommI, task_)) : kOk;
}

ResultCode LmrDatabase::OpenDatabase() {
  const RdmStatus status =
      RdmOpenDatabase(kRdmDatabaseName, isBatchDatabase_ ? kRdmOneTaskMode : kRdmSharedMode, task_);
  const ResultCode result = Check(status, OpenFailureCode(status));
  // kRdmRecovered counts as opened: Check logs it, and the login goes on to set the lock wait.
  if (status != kRdmRecovered) TARNEL_TRY(result);
  return Check(RdmSetting109(kLockWaitMilliseconds, task_));
}

ResultCode LmrDatabase::CheckVersion() {
  LmrUniqueNumber number;
  if (const ResultCode result = ReadVersion(number, *this); result != kOk) {
    // The failure was recorded in the record object; the copy makes it visible through this
    // connection's GetError.
    error_ = number.GetError();
    return result;
  }
  if (number.record.version == kRdmDatabaseVersion) return kOk;
  SetRdmError(kErrDatabaseVersion);
  // ReadVersion has closed the record object, so the task can end here. A failing Logout does not
  // change the code returned.
  Logout();
  return kErrDatabaseVersion;
}

ResultCode LmrDatabase::Logout() {
  loginCount_ = 0;
  if (!taskOpen_) return kOk;
  // Both calls are made even if the first fails, and the first failure is the one returned.
  const ResultCode databaseClosed = Check(RdmCloseDatabase(task_));
  const ResultCode taskClosed = Check(RdmCloseTask(task_));
  taskOpen_ = false;
  ForgetTransaction();
  return Finish("Logout", databaseClosed != kOk ? databaseClosed : taskClosed);
}

void LmrDatabase::ReleaseReadLocks() {
  // The first entry stands for the whole set. If the engine refuses to free it, the list is kept,
  // and only lastStatus tells.
  if (heldLocks_.empty() || heldLocks_.front().mode != kRdmReadLock) return;
  lastStatus_ = RdmFreeAllLocks(task_);
  if (lastStatus_ == kRdmOk) heldLocks_.clear();
}

ResultCode LmrDatabase::Ordinal134() {
  lastStatus_ = RdmOrdinal134(task_);
  return kOk;
}

ResultCode LmrDatabase::SetRdmError(ResultCode code, RdmStatus status, SourceLine where) {
  return LmrRecordFailure(error_, code, status, 0, {}, where);
}

ResultCode LmrDatabase::Check(RdmStatus status, ResultCode code, SourceLine where) {
  lastStatus_ = status;
  return status == kRdmOk ? kOk : SetRdmError(code, status, where);
}

ResultCode LmrDatabase::Finish(std::string_view method, ResultCode result, SourceLine where) {
  // SetRdmError logs the code where the failure arises; this adds the name of the public method to
  // the log.
  if (result != kOk && result != LMR_NOT_FOUND) {
    error_.LogError("LmrDatabase::" + std::string(method), where);
  }
  return result;
}

void LmrDatabase::ForgetTransaction() {
  transactionOpen_ = false;
  heldLocks_.clear();
}

}  // namespace tarnel
