// The calls of rdm.h that work on whole files: making a database and copying its files.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/posix.h"
#include "platform/rdm/task.h"

namespace tarnel {
namespace {

using rdm::DirectoryHold;
using rdm::StatusOf;
using rdm::StatusOfSqlite;

constexpr int kCopyPatienceMs = 2000;
constexpr size_t kCopyPiece = 256 * 1024;

// A file of records in the making. It takes its name only when it is whole.
class NewStoreFile {
 public:
  explicit NewStoreFile(std::string native) : target_(std::move(native)) {}
  NewStoreFile(const NewStoreFile&) = delete;
  NewStoreFile& operator=(const NewStoreFile&) = delete;
  ~NewStoreFile() {
    if (!draft_.empty()) ::unlink(draft_.c_str());
  }

  RdmStatus Open() {
    std::string name;
    TARNEL_TRY(StatusOf(os::CreateSibling(target_, created_, name)));
    draft_ = name;
    return StatusOf(file_.Open(draft_, os::Access::kWrite, os::Share::kDenyNone));
  }

  RdmStatus Write(std::span<const std::byte> bytes) { return StatusOf(file_.Write(bytes)); }
  RdmStatus SetStatus(const os::FileStatus& status) {
    return StatusOf(os::SetStatus(draft_, status));
  }

  RdmStatus Publish(const DirectoryHold& directory) {
    TARNEL_TRY(StatusOf(file_.Sync()));
    TARNEL_TRY(StatusOf(file_.Close()));
    // A copy over an earlier file keeps its rights.
    if (struct stat replaced{}; ::stat(target_.c_str(), &replaced) == 0) {
      TARNEL_TRY(StatusOf(os::TakeRightsOf(created_, replaced)));
    }
    // SQLite would play what an earlier file left behind into this one. That file goes first, as
    // it may be torn without its journal.
    for (const char* suffix : {"-journal", "-wal"}) {
      const std::string leftover = target_ + suffix;
      if (::access(leftover.c_str(), F_OK) != 0) continue;
      ::unlink(target_.c_str());
      TARNEL_TRY(StatusOf(os::Check(::unlink(leftover.c_str()))));
      TARNEL_TRY(directory.Sync());
    }
    TARNEL_TRY(StatusOf(os::Check(::rename(draft_.c_str(), target_.c_str()))));
    draft_.clear();
    return directory.Sync();
  }

 private:
  std::string target_;
  std::string draft_;
  os::Descriptor created_;
  os::File file_;
};

// A file of records under SQLite's read lock, read through SQLite's own descriptor. Taking the
// lock rolls back what a writer that died left half done.
class Snapshot {
 public:
  RdmStatus Open(const std::string& native) {
    // A copy that takes the file's place meanwhile leaves another file under the name.
    struct stat before {};
    TARNEL_TRY(StatusOf(os::CheckPath(::stat(native.c_str(), &before), native)));
    TARNEL_TRY(connection_.Open(native, kCopyPatienceMs));
    TARNEL_TRY(connection_.Execute("BEGIN; SELECT count(*) FROM last_address"));
    TARNEL_TRY(StatusOfSqlite(
        sqlite3_file_control(connection_.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file_)));
    TARNEL_TRY(StatusOf(os::GetStatus(native, status_)));

    std::array<std::byte, sizeof(uint32_t)> commits{};
    TARNEL_TRY(Read(kCommitCounterOffset, commits));
    struct stat after {};
    TARNEL_TRY(StatusOf(os::CheckPath(::stat(native.c_str(), &after), native)));
    if (after.st_dev != before.st_dev || after.st_ino != before.st_ino) return kRdmFileBusy;
    version_ = {.device = after.st_dev,
                .inode = after.st_ino,
                .size = status_.size,
                .modified = status_.modified,
                .commits = static_cast<uint32_t>(commits[0]) << 24 |
                           static_cast<uint32_t>(commits[1]) << 16 |
                           static_cast<uint32_t>(commits[2]) << 8 |
                           static_cast<uint32_t>(commits[3])};
    return kRdmOk;
  }

  const os::FileStatus& status() const { return status_; }
  const RdmFileVersion& version() const { return version_; }

  RdmStatus Read(uint64_t offset, std::span<std::byte> bytes) const {
    return StatusOfSqlite(file_->pMethods->xRead(
        file_, bytes.data(), static_cast<int>(bytes.size()), static_cast<sqlite3_int64>(offset)));
  }

 private:
  // SQLite's own count of the commits, big-endian in the file's header.
  static constexpr uint64_t kCommitCounterOffset = 24;

  rdm::Connection connection_;
  sqlite3_file* file_ = nullptr;
  os::FileStatus status_;
  RdmFileVersion version_;
};

// File times are coarse, so the headers are compared as well: they count the commits.
bool IsUnchanged(const std::string& target, const Snapshot& source) {
  constexpr size_t kHeaderSize = 100;
  std::array<std::byte, kHeaderSize> sourceHeader{};
  std::array<std::byte, kHeaderSize> targetHeader{};
  os::FileStatus status;
  os::File file;
  return os::GetStatus(target, status) == os::Error::kNone && status.size == source.status().size &&
         status.modified == source.status().modified && !os::Exists(target + "-journal") &&
         file.Open(target, os::Access::kRead, os::Share::kDenyNone) == os::Error::kNone &&
         file.ReadExactly(targetHeader) == os::Error::kNone &&
         source.Read(0, sourceHeader) == kRdmOk && sourceHeader == targetHeader;
}

RdmStatus CopyFile(const std::string& target, const std::string& source, bool force,
                   RdmFileVersion& copied) {
  DirectoryHold directory;
  TARNEL_TRY(directory.Take(os::ParentOf(target), DirectoryHold::kExclusive));
  if (!os::Exists(source)) return kRdmNoDatabase;

  NewStoreFile copy(target);
  {
    // Writers wait while this lives, so it ends before the wait for the disk.
    Snapshot snapshot;
    TARNEL_TRY(snapshot.Open(source));
    copied = snapshot.version();
    if (!force && IsUnchanged(target, snapshot)) return kRdmOk;

    TARNEL_TRY(copy.Open());
    const uint64_t size = snapshot.status().size;
    std::vector<std::byte> piece;
    for (uint64_t offset = 0; offset < size; offset += piece.size()) {
      piece.resize(std::min(kCopyPiece, size - offset));
      TARNEL_TRY(snapshot.Read(offset, piece));
      TARNEL_TRY(copy.Write(piece));
    }
    TARNEL_TRY(copy.SetStatus(snapshot.status()));
  }
  return copy.Publish(directory);
}

RdmStatus CreateFile(const DirectoryHold& hold, std::string_view directory,
                     const RdmFileInfo& info) {
  const std::string native = os::NativePath(os::JoinPath(directory, info.name));
  if (!info.holdsRecords) {
    os::File file;
    TARNEL_TRY(StatusOf(file.Open(native, os::Access::kWrite, os::Share::kDenyNone,
                                  os::Disposition::kOpenOrCreate)));
    return StatusOf(file.Close());
  }
  std::vector<std::byte> image;
  TARNEL_TRY(rdm::Store::NewImage(info.group, image));
  NewStoreFile file(native);
  TARNEL_TRY(file.Open());
  TARNEL_TRY(file.Write(image));
  return file.Publish(hold);
}

// The setup file comes last, so that a database is either whole or cannot be opened.
RdmStatus CreateFiles(const DirectoryHold& hold, std::string_view directory, bool withSetupGroup) {
  auto files = kRdmFiles;
  std::ranges::reverse(files);
  for (const RdmFileInfo& info : files) {
    if (withSetupGroup || info.group != RdmGroup::kSetup) {
      TARNEL_TRY(CreateFile(hold, directory, info));
    }
  }
  return kRdmOk;
}

RdmStatus MakeAndHold(std::string_view directory, DirectoryHold& hold) {
  TARNEL_TRY(StatusOf(os::MakeDirectories(directory)));
  const RdmStatus status = hold.Take(os::NativePath(directory), DirectoryHold::kExclusive);
  return status == kRdmDatabaseInUse ? kRdmDatabaseExists : status;
}

RdmStatus CreateDatabase(std::string_view directory) {
  if (directory.empty()) return kRdmBadArgument;
  DirectoryHold hold;
  TARNEL_TRY(MakeAndHold(directory, hold));
  const std::string batchFile = os::JoinPath(directory, kRdmBatchFile);
  if (os::Exists(os::JoinPath(directory, kRdmSetupFile)) || os::Exists(batchFile)) {
    return kRdmDatabaseExists;
  }

  const std::string empty = os::JoinPath(directory, kRdmEmptyDirectory);
  DirectoryHold emptyHold;
  TARNEL_TRY(MakeAndHold(empty, emptyHold));
  TARNEL_TRY(CreateFiles(emptyHold, empty, /*withSetupGroup=*/false));

  const RdmStatus status = CreateFiles(hold, directory, /*withSetupGroup=*/true);
  if (status != kRdmOk) os::Remove(batchFile);  // It would stand in the way of another attempt.
  return status;
}

}  // namespace

RdmStatus RdmCreateDatabase(std::string_view directory) {
  return rdm::Intercepted(RdmCall::kCreateDatabase, [&] { return CreateDatabase(directory); });
}

RdmStatus RdmCopyFile(std::string_view target, std::string_view source, bool force,
                      RdmFileVersion* copied) {
  return rdm::Intercepted(RdmCall::kCopyFile, [&] {
    RdmFileVersion version;
    const RdmStatus status =
        CopyFile(os::NativePath(target), os::NativePath(source), force, version);
    if (status == kRdmOk && copied != nullptr) *copied = version;
    return status;
  });
}

RdmStatus RdmGetFileVersion(std::string_view file, RdmFileVersion& version) {
  const std::string native = os::NativePath(file);
  if (!os::Exists(native)) return kRdmNoDatabase;
  Snapshot snapshot;
  TARNEL_TRY(snapshot.Open(native));
  version = snapshot.version();
  return kRdmOk;
}

}  // namespace tarnel
