// LmrDatabase: private batch databases, and the unique numbers.

#include "lib/lmr/batch_name.h"
#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdb.h"
#include "lib/vlx/text.h"
#include "lib/vlx/vlxfile.h"
#include "lib/vlx/vlxfile2.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/rdm/directory_hold.h"

namespace tarnel {
namespace {

constexpr std::string_view kCounterFile = "UNIQUE.DAT";
constexpr std::string_view kTransactionFile = "VISTA.TAF";

// As VlxCopyFile, for a file that another program may be committing to.
RdmStatus CopyRecordFile(const std::string& target, const std::string& source, CopyMode mode,
                         RdmFileVersion& copied) {
  for (int attempt = 0; attempt < kVlxCopyAttempts; ++attempt) {
    const RdmStatus status = RdmCopyFile(target, source, mode == CopyMode::kForce, &copied);
    if (status != kRdmFileBusy) return status;
    os::Sleep(kVlxCopyWait);
  }
  return kRdmFileBusy;
}

ResultCode CopyCode(RdmStatus status) {
  switch (status) {
    case kRdmOk:
      return kOk;
    case kRdmNoDatabase:
      return kErrFileNotFound;
    case kRdmFileBusy:
      return kErrSharingViolation;
    case kRdmDatabaseInUse:
      return kErrBatchDatabaseInUse;
    case kRdmAccessDenied:
      return kErrAccessDenied;
    case kRdmNoSpace:
      return kErrDiskFull;
    case kRdmBadDatabase:
      return kErrInvalidFile;
    default:
      return kErrFileOther;
  }
}

// Of the files that hold records in `directory`.
RdmStatus GetVersions(std::string_view directory, std::vector<RdmFileVersion>& versions) {
  versions.clear();
  for (const RdmFileInfo& file : kRdmFiles) {
    if (!file.holdsRecords) continue;
    RdmFileVersion version;
    TARNEL_TRY(RdmGetFileVersion(os::JoinPath(directory, file.name), version));
    versions.push_back(version);
  }
  return kRdmOk;
}

void RemoveCopy(std::string_view target, BatchFiles batchFiles) {
  if (batchFiles == BatchFiles::kEmpty) {
    VlxDeleteTree(target);
    return;
  }
  for (const RdmFileInfo& file : kRdmFiles) os::Remove(os::JoinPath(target, file.name));
}

}  // namespace

// ---- Logging in

ResultCode LmrDatabase::BatchDatabaseLogin(const LmrBatch& batch, BatchLoginFlags flags) {
  return Finish("BatchDatabaseLogin", EnterBatchDatabase(batch, flags));
}

ResultCode LmrDatabase::EnterBatchDatabase(const LmrBatch& batch, BatchLoginFlags flags) {
  if (batchConnection_) return SetRdmError(kErrNotAllowed);
  if (batch.record.batchId == 0) return SetRdmError(kErrNoBatchId);
  batchDirectory_ = os::JoinPath(directory_, BatchIdText(batch.record.batchId));
  if (batchDirectory_.size() > kMaxDirectory) return SetRdmError(kErrDirectoryTooLong);
  if (localDirectory_.empty()) flags &= ~kBatchLoginCopyLocal;

  if ((flags & kBatchLoginSemaphore) != 0) TARNEL_TRY(TakeSemaphore());
  const bool create = (flags & kBatchLoginCreate) != 0;
  ResultCode result =
      create ? XferDatabaseFiles(directory_, batchDirectory_, BatchFiles::kEmpty) : kOk;
  const bool created = create && result == kOk;
  if (result == kOk) result = ConnectBatchDatabase(flags);
  if (result == kOk && create) result = AddBatchHeader(batch);

  copyBack_ = result == kOk && (flags & kBatchLoginCopyLocal) != 0;
  if (result != kOk) {
    batchLoggedIn_ = false;
    batchConnection_.reset();
    if (created) VlxDeleteTree(batchDirectory_);
    ReleaseSemaphore();
  }
  return result;
}

ResultCode LmrDatabase::ConnectBatchDatabase(BatchLoginFlags flags) {
  if ((flags & kBatchLoginCopyLocal) != 0) {
    TARNEL_TRY(Transfer(batchDirectory_, localDirectory_, BatchFiles::kCopy, &copiedVersions_));
    const RdmStatus status = GetVersions(localDirectory_, localVersions_);
    if (status != kRdmOk) return SetRdmError(CopyCode(status), status);
  }
  const bool local = (flags & (kBatchLoginCopyLocal | kBatchLoginUseLocal)) != 0;

  const VlxEnvironment environment{.directory = error_.logDir,
                                   .module = error_.module,
                                   .userId = error_.userId,
                                   .version = error_.version};
  batchConnection_ = std::make_unique<LmrDatabase>(&environment);
  LmrDatabase& connection = *batchConnection_;
  connection.SetUserName(userName_);
  connection.SetDirectory(local ? localDirectory_.view() : batchDirectory_);
  connection.SetInstance(instance_);
  connection.isBatchDatabase_ = true;

  const ResultCode result = connection.Login();
  batchLoggedIn_ = result == kOk;
  if (batchLoggedIn_) return kOk;

  error_ = connection.error_;
  if (error_.code == LmrFoldStatus(kRdmNoDatabase)) return SetRdmError(kErrNoBatchDatabase);
  if (error_.code == LmrFoldStatus(kRdmDatabaseInUse)) return SetRdmError(kErrBatchDatabaseInUse);
  return result;
}

ResultCode LmrDatabase::AddBatchHeader(const LmrBatch& batch) {
  LmrBatch header;
  header.CopyRecord(batch);
  const LmrCloseGuard guard(header);
  ResultCode result = header.Open(*batchConnection_, kOpenNormal);
  if (result == kOk) result = header.Add(kCommit);
  if (result == kOk) result = header.Close(kCloseEnd);
  error_ = header.GetError();
  return result;
}

// ---- The semaphore

ResultCode LmrDatabase::TakeSemaphore() {
  const os::Error cause = semaphore_.Open(SemaphorePath(), os::Access::kReadWrite,
                                          os::Share::kExclusive, os::Disposition::kCreateAlways);
  if (cause == os::Error::kNone) return kOk;
  if (os::IsBusy(cause)) return SetRdmError(kErrBatchDatabaseInUse);
  return error_.SetError(kErrFileOther, {}, {.value2 = static_cast<int32_t>(cause)});
}

void LmrDatabase::ReleaseSemaphore() {
  if (!semaphore_.IsOpen()) return;
  semaphore_.Close();
  os::Remove(SemaphorePath());  // Fails, as it should, when the next program has taken it already.
}

// ---- Logging out

// A program that has the batch's database open would lose what it stores there, and so would one
// that has stored something there since the local copy was taken: the copy back keeps every other
// program out of it until the copy has taken its place, and while one is in, or has been, nothing
// changes, so that the logout can be tried again or given up. A copy in which nothing has changed
// has nothing to bring back, and leaves the batch's database as it is, whoever else has changed it.
ResultCode LmrDatabase::BatchDatabaseLogout(bool keep) {
  if (!batchConnection_) return kOk;
  RdmFileVersions local;
  const bool copyBack = copyBack_ && keep &&
                        !(GetVersions(localDirectory_, local) == kRdmOk && local == localVersions_);
  rdm::DirectoryHold batchDirectory;
  if (copyBack) {
    TARNEL_TRY(Finish("BatchDatabaseLogout", HoldBatchDirectory(batchDirectory)));
    TARNEL_TRY(Finish("BatchDatabaseLogout", CheckUnchangedSinceCopy()));
  }

  ResultCode result = batchConnection_->Logout();
  if (result != kOk) error_ = batchConnection_->error_;
  batchLoggedIn_ = false;
  batchConnection_.reset();
  copyBack_ = false;

  if (copyBack) {
    if (const ResultCode copied = CopyBack(); copied != kOk) result = copied;
  }
  ReleaseSemaphore();
  return Finish("BatchDatabaseLogout", result);
}

ResultCode LmrDatabase::HoldBatchDirectory(rdm::DirectoryHold& hold) {
  const RdmStatus status =
      hold.Take(os::NativePath(batchDirectory_), rdm::DirectoryHold::kExclusive);
  if (status == kRdmOk) return kOk;
  return SetRdmError(status == kRdmDatabaseInUse ? kErrSharingViolation : CopyCode(status));
}

// Under the hold, so that nobody can commit between the look and the copy back.
ResultCode LmrDatabase::CheckUnchangedSinceCopy() {
  RdmFileVersions now;
  const RdmStatus status = GetVersions(batchDirectory_, now);
  if (status != kRdmOk) return SetRdmError(CopyCode(status), status);
  if (now == copiedVersions_) return kOk;
  SetRdmError(kErrBatchDatabaseChanged);
  error_.LogError(batchDirectory_ + " has changed since its local copy was taken");
  return kErrBatchDatabaseChanged;
}

// The batch directory is never written to: a complete new one takes its place, in one step where
// the file system can do that, so that it is at every moment the old copy or the new.
ResultCode LmrDatabase::CopyBack() {
  const std::string oldDirectory = batchDirectory_ + ".OLD";
  const std::string newDirectory = batchDirectory_ + ".NEW";
  const auto rename = [this](const std::string& from, const std::string& to) {
    return SetRdmError(VlxFileExceptionCode(os::Rename(from, to)));
  };

  // What a program that died here left. The batch directory is whole, or it could not be held.
  VlxDeleteTree(oldDirectory);
  VlxDeleteTree(newDirectory);
  ResultCode result = XferDatabaseFiles(localDirectory_, newDirectory, BatchFiles::kCopy);
  const os::Error exchanged =
      result == kOk ? os::ExchangeDirectories(newDirectory, batchDirectory_) : os::Error::kNone;
  if (exchanged == os::Error::kInvalidFunction) {
    result = rename(batchDirectory_, oldDirectory);
    if (result == kOk) {
      result = rename(newDirectory, batchDirectory_);
      if (result != kOk) rename(oldDirectory, batchDirectory_);
    }
  } else if (exchanged != os::Error::kNone) {
    result = SetRdmError(VlxFileExceptionCode(exchanged));
  }
  // After an exchange, the new name holds the old copy.
  VlxDeleteTree(newDirectory);
  if (result == kOk) VlxDeleteTree(oldDirectory);
  return result;
}

// ---- Copying a database

ResultCode LmrDatabase::XferDatabaseFiles(std::string_view source, std::string_view target,
                                          BatchFiles batchFiles) {
  return Transfer(source, target, batchFiles, nullptr);
}

ResultCode LmrDatabase::Transfer(std::string_view source, std::string_view target,
                                 BatchFiles batchFiles, RdmFileVersions* copied) {
  ResultCode result = PrepareTarget(target, batchFiles);
  if (result == kOk) result = CopyFileSet(source, target, batchFiles, copied);
  return Finish("XferDatabaseFiles", result);
}

ResultCode LmrDatabase::PrepareTarget(std::string_view target, BatchFiles batchFiles) {
  os::FileStatus status;
  const os::Error cause = os::GetStatus(target, status);
  if (cause != os::Error::kNone && !os::IsMissing(cause)) return SetRdmError(kErrNoBatchDatabase);
  if (batchFiles == BatchFiles::kEmpty && os::Exists(os::JoinPath(target, kRdmSetupFile))) {
    return SetRdmError(kErrBatchDatabaseExists);
  }
  if (os::IsMissing(cause) && os::MakeDirectory(target) != os::Error::kNone) {
    SetRdmError(kErrMakeBatchDirectory);
    error_.LogError("mkdir " + std::string(target));
    return kErrMakeBatchDirectory;
  }

  // The engine's work files of an earlier login.
  std::string user = PrivateUserName();
  VlxMakeIdentifier(user);
  os::Remove(os::JoinPath(target, user + ".LOG"));
  os::Remove(os::JoinPath(target, kTransactionFile));
  return kOk;
}

ResultCode LmrDatabase::CopyFileSet(std::string_view source, std::string_view target,
                                    BatchFiles batchFiles, RdmFileVersions* copied) {
  const bool empty = batchFiles == BatchFiles::kEmpty;
  const std::string batchSource =
      empty ? os::JoinPath(source, kRdmEmptyDirectory) : std::string(source);

  if (copied != nullptr) copied->clear();
  for (const RdmFileInfo& file : kRdmFiles) {
    const std::string from =
        os::JoinPath(file.group == RdmGroup::kSetup ? source : batchSource, file.name);
    const std::string to = os::JoinPath(target, file.name);
    const CopyMode mode = file.group == RdmGroup::kBatch ? CopyMode::kForce : CopyMode::kIfChanged;
    RdmFileVersion version;
    const ResultCode result = file.holdsRecords ? CopyCode(CopyRecordFile(to, from, mode, version))
                                                : VlxCopyFile(to, from, mode);
    if (result == kOk) {
      if (file.holdsRecords && copied != nullptr) copied->push_back(version);
      continue;
    }

    SetRdmError(result);
    error_.LogError(os::Format("%s ==> %s", from.c_str(), to.c_str()));
    // A target that somebody has open is no half-made copy, but that program's work.
    if (result != kErrBatchDatabaseInUse) RemoveCopy(target, batchFiles);
    return result;
  }
  return kOk;
}

// ---- Unique numbers

ResultCode LmrDatabase::GetUniqueNumber(uint32_t& value) {
  return Count(CounterOperation::kRead, value);
}

ResultCode LmrDatabase::SetUniqueNumber(uint32_t& previous, uint32_t value) {
  return Count(CounterOperation::kSet, previous, value);
}

ResultCode LmrDatabase::NextUniqueNumber(uint32_t& value) {
  return Count(CounterOperation::kIncrement, value);
}

ResultCode LmrDatabase::Count(CounterOperation operation, uint32_t& found, uint32_t newValue) {
  return SetRdmError(
      VlxCounterFile(os::JoinPath(directory_, kCounterFile), operation, &found, newValue));
}

}  // namespace tarnel
