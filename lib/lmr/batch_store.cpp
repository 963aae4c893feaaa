#include "lib/lmr/batch_store.h"

#include <functional>

#include "lib/lmr/batch_name.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"

namespace tarnel {
namespace {

constexpr int kRetries = 10;  // Of an open, and of a removal.
constexpr os::Milliseconds kRetryWait{200};
constexpr int kWriteAttempts = 10;
constexpr os::Milliseconds kWriteWait{5000};

ResultCode CodeOfOpen(os::Error cause) {
  if (cause == os::Error::kPathNotFound) return kErrNoBatchStore;
  const bool hasCode = os::IsBusy(cause) || cause == os::Error::kAccessDenied;
  return hasCode ? VlxFileExceptionCode(cause) : kErrFileOther;
}

// Calls `attempt` again, kRetryWait apart and kRetries times at the most, while `again` holds for
// what it answered last.
os::Error WithRetries(const std::function<os::Error()>& attempt,
                      const std::function<bool(os::Error)>& again) {
  os::Error cause = attempt();
  for (int retry = 0; again(cause) && retry < kRetries; ++retry) {
    os::Sleep(kRetryWait);
    cause = attempt();
  }
  return cause;
}

// A reader may have opened the file since its holder closed it.
os::Error RemoveWithRetries(const std::string& path) {
  const auto isGone = [](os::Error cause) {
    return cause == os::Error::kNone || cause == os::Error::kFileNotFound;
  };
  const os::Error cause = WithRetries([&] { return os::Remove(path); }, os::IsBusy);
  return isGone(cause) ? os::Error::kNone : cause;
}

// The flags word of an open batch file. A file of the wrong size has none.
bool ReadFlags(os::File& file, uint32_t& flags) {
  return file.LengthAtOpen() == sizeof(BatchImage) &&
         file.ReadExactly(os::WritableBytesOf(flags)) == os::Error::kNone;
}

// Removes a batch file, provided that its flags are still `wanted`.
os::Error RemoveWithFlags(const std::string& path, uint32_t wanted) {
  bool removed = false;
  return os::RemoveIf(
      path,
      [&](os::File& held) {
        uint32_t flags = 0;
        return ReadFlags(held, flags) && flags == wanted;
      },
      removed);
}

constexpr uint32_t kPendingFlags = BatchImage::kRetired | BatchImage::kPending;

}  // namespace

bool IsBatchOf(const BatchImage& image, std::string_view name) {
  std::string expected;
  return FormatBatchName(NameOf(image.record, image.block), expected) == kOk &&
         os::EqualsNoCase(expected, name);
}

struct BatchStore::NewFile : BatchFile {
  bool named = false;  // By this program, which so has it to remove after a failure.
};

BatchStore::BatchStore(std::string_view databaseDirectory, VlxError& error, SourceLine source)
    : directory_(os::JoinPath(databaseDirectory, kBatchStoreDirectory)),
      error_(error),
      source_(source) {}

std::string BatchStore::PathOf(std::string_view name) const {
  return os::JoinPath(directory_, name);
}

// Whatever else bears the batch's id but is no batch file is not ours to open, let alone to delete
// as corrupt.
os::Error BatchStore::OtherFilesOf(std::string_view name, std::vector<std::string>& others) const {
  const std::string pattern = std::string(name.substr(0, name.find('.'))) + ".*";
  TARNEL_TRY(os::FindFiles(PathOf(pattern), os::kFindFiles, others));
  std::erase_if(others, [&](const std::string& other) {
    return os::EqualsNoCase(other, name) || !ParseBatchName(other);
  });
  return os::Error::kNone;
}

ResultCode BatchStore::Open(std::string_view name, OpenOptions options, BatchFile& file,
                            BatchImage& image) {
  ResultCode result = OpenNamed(name, options, file, image);
  if (result != LMR_NOT_FOUND || !options.followMoves) return result;

  std::vector<std::string> others;
  if (const os::Error cause = OtherFilesOf(name, others); cause != os::Error::kNone) {
    return ListingFailed(cause);
  }
  // A file that cannot be the batch is no place that it moved to.
  for (const std::string& other : others) {
    result = OpenNamed(other, options, file, image);
    if (result == kOk && !IsBatchOf(image, other)) {
      Close(file);
      result = LMR_NOT_FOUND;
    }
    if (result != LMR_NOT_FOUND) break;
  }
  return result;
}

ResultCode BatchStore::Add(std::string_view name, const BatchImage& image) {
  NewFile file;
  ResultCode result = Create(name, image, file);
  if (result == kOk) result = Close(file);
  return DiscardOnFailure(file, result);
}

ResultCode BatchStore::Update(BatchFile& file, std::string_view name, const BatchImage& image) {
  if (os::EqualsNoCase(name, file.name)) {
    // A mark of a move begun stays until its pending files are gone.
    BatchImage kept = image;
    kept.flags = file.flags & BatchImage::kMoving;
    TARNEL_TRY(Write(file, os::BytesOf(kept)));
    return Close(file);
  }

  // The steps of a move, and why they come in this order: see the header.
  TARNEL_TRY(BeginMove(file));
  NewFile next;
  BatchImage pending = image;
  pending.flags = kPendingFlags;
  ResultCode result = Create(name, pending, next);
  if (result == kOk) {
    const os::Error cause = os::SyncDirectory(directory_);
    bool retiredOnDisk = false;
    result = cause == os::Error::kNone ? Retire(file, /*moving=*/true, retiredOnDisk)
                                       : Fail(kErrFileWrite, cause);
    if (result == kOk && retiredOnDisk) Mark(next, BatchImage::kLive);
  }
  return DiscardOnFailure(next, result);
}

ResultCode BatchStore::Retire(BatchFile& file) {
  if ((file.flags & BatchImage::kMoving) != 0) TARNEL_TRY(RemovePending(file.name));
  bool retiredOnDisk = false;
  return Retire(file, /*moving=*/false, retiredOnDisk);
}

ResultCode BatchStore::BeginMove(BatchFile& file) {
  if ((file.flags & BatchImage::kMoving) != 0) return RemovePending(file.name);
  TARNEL_TRY(Mark(file, file.flags | BatchImage::kMoving));
  const os::Error cause = file.handle.Sync();
  return cause == os::Error::kNone ? kOk : Fail(kErrFileWrite, cause);
}

ResultCode BatchStore::Retire(BatchFile& file, bool moving, bool& retiredOnDisk) {
  const bool marked = Mark(file, BatchImage::kRetired) == kOk;
  retiredOnDisk = moving && marked && file.handle.Sync() == os::Error::kNone;
  Close(file);

  const os::Error cause = RemoveWithRetries(PathOf(file.name));
  if (cause == os::Error::kNone) {
    if (moving && !retiredOnDisk) retiredOnDisk = os::SyncDirectory(directory_) == os::Error::kNone;
    return kOk;
  }
  Fail(kErrRemoveBatchFile, cause);
  return marked ? kOk : kErrRemoveBatchFile;
}

ResultCode BatchStore::Close(BatchFile& file) {
  const os::Error cause = file.handle.Close();
  return cause == os::Error::kNone ? kOk : Fail(kErrCloseBatchFile, cause);
}

ResultCode BatchStore::ListingFailed(os::Error cause) { return Fail(CodeOfOpen(cause), cause); }

// A writer may fill a file of the wrong size between the look at its size and its removal, and a
// pending file may be settled as live. It is then opened afresh, once; a file that keeps changing
// waits for the next scan.
ResultCode BatchStore::OpenNamed(std::string_view name, OpenOptions options, BatchFile& file,
                                 BatchImage& image) {
  bool changed = false;
  ResultCode result = OpenOnce(name, options, file, image, changed);
  if (changed) result = OpenOnce(name, options, file, image, changed);
  return changed ? LMR_NOT_FOUND : result;
}

ResultCode BatchStore::OpenOnce(std::string_view name, OpenOptions options, BatchFile& file,
                                BatchImage& image, bool& changed) {
  changed = false;
  const std::string path = PathOf(name);
  os::File handle;
  const auto open = [&] {
    return options.forUpdate ? handle.Open(path, os::Access::kReadWrite, os::Share::kExclusive)
                             : handle.Open(path, os::Access::kRead, os::Share::kDenyWrite);
  };
  os::Error cause =
      WithRetries(open, [&](os::Error last) { return os::IsBusy(last) && options.waitIfBusy; });
  if (cause == os::Error::kFileNotFound) return LMR_NOT_FOUND;
  if (os::IsBusy(cause)) return CodeOfOpen(cause);
  if (cause != os::Error::kNone) return Fail(CodeOfOpen(cause), cause);

  if (handle.LengthAtOpen() != sizeof(BatchImage)) {
    handle.Close();
    return RemoveCorrupt(path, changed);
  }
  cause = handle.ReadExactly(os::WritableBytesOf(image));
  if (cause != os::Error::kNone) return Fail(kErrFileRead, cause);
  if ((image.flags & BatchImage::kPending) != 0) {
    handle.Close();
    changed = Settle(name);
    return LMR_NOT_FOUND;
  }
  if ((image.flags & BatchImage::kRetired) != 0) return LMR_NOT_FOUND;

  file = {std::move(handle), std::string(name), image.flags};
  return kOk;
}

// Another reader that met the file may be removing it too. Whoever finds it gone has nothing to
// report.
ResultCode BatchStore::RemoveCorrupt(const std::string& path, bool& changed) {
  const auto hasWrongSize = [](const os::File& held) {
    return held.LengthAtOpen() != sizeof(BatchImage);
  };
  bool removed = false;
  const os::Error cause =
      WithRetries([&] { return os::RemoveIf(path, hasWrongSize, removed); }, os::IsBusy);
  if (os::IsMissing(cause)) return LMR_NOT_FOUND;
  if (cause != os::Error::kNone) {
    Fail(kErrRemoveBatchFile, cause, "Deletion failed for corrupt batch file " + path);
  } else if (removed) {
    Fail(kErrCorruptBatchFile, cause, "Corrupt batch file " + path + " was deleted");
  } else {
    changed = true;
  }
  return kErrCorruptBatchFile;
}

// See the header for why a pending file is settled so. Whether the file is live afterwards.
bool BatchStore::Settle(std::string_view name) {
  const std::string path = PathOf(name);
  os::File file;
  // Held, it belongs to its program, or to another reader that settles it.
  if (file.Open(path, os::Access::kReadWrite, os::Share::kExclusive) != os::Error::kNone) {
    return false;
  }
  uint32_t flags = 0;
  if (!ReadFlags(file, flags)) return false;
  if (flags != kPendingFlags) return (flags & BatchImage::kRetired) == 0;

  std::vector<std::string> retired;
  switch (LookAtOthers(name, retired)) {
    case Others::kUndecided:
      return false;
    case Others::kLive:
      // On the disk, or a later retirement of the live file could bring this one to life.
      file.Close();
      if (RemoveWithFlags(path, kPendingFlags) == os::Error::kNone) os::SyncDirectory(directory_);
      return false;
    case Others::kNoneLive:
      break;
  }
  // What its program may have left unwritten of the old file's retirement is on the disk first.
  for (const std::string& other : retired) {
    if (RemoveWithFlags(PathOf(other), BatchImage::kRetired) != os::Error::kNone) return false;
  }
  if (os::SyncDirectory(directory_) != os::Error::kNone) return false;
  file.Seek(0);
  if (file.Write(os::BytesOf(BatchImage::kLive)) != os::Error::kNone) return false;
  file.Close();
  return true;
}

// Whether one of the batch's other files is live. The retired ones are added to `retired`. Only a
// file that holds the batch of its name whole is live: one that the disk tore or left empty is no
// proof that the move has not happened.
BatchStore::Others BatchStore::LookAtOthers(std::string_view name,
                                            std::vector<std::string>& retired) const {
  // What a listing that failed leaves out may be live.
  std::vector<std::string> others;
  if (OtherFilesOf(name, others) != os::Error::kNone) return Others::kUndecided;
  bool undecided = false;
  for (const std::string& other : others) {
    os::File file;
    const os::Error cause = file.Open(PathOf(other), os::Access::kRead, os::Share::kDenyWrite);
    if (os::IsMissing(cause)) continue;
    if (cause != os::Error::kNone) {
      undecided = true;
      continue;
    }
    if (file.LengthAtOpen() != sizeof(BatchImage)) continue;  // No batch; the next scan removes it.
    BatchImage image;
    if (file.ReadExactly(os::WritableBytesOf(image)) != os::Error::kNone) {
      undecided = true;
    } else if ((image.flags & BatchImage::kRetired) == 0) {
      if (IsBatchOf(image, other)) return Others::kLive;
    } else if (image.flags == BatchImage::kRetired) {
      retired.push_back(other);
    }
  }
  return undecided ? Others::kUndecided : Others::kNoneLive;
}

// Removes the pending files of the batch that programs left behind, and puts that on the disk
// before the live file can be retired. Their moves have not happened, since the old file is still
// live.
ResultCode BatchStore::RemovePending(std::string_view name) {
  std::vector<std::string> others;
  if (const os::Error cause = OtherFilesOf(name, others); cause != os::Error::kNone) {
    return ListingFailed(cause);
  }
  for (const std::string& other : others) {
    const os::Error cause =
        WithRetries([&] { return RemoveWithFlags(PathOf(other), kPendingFlags); }, os::IsBusy);
    if (cause != os::Error::kNone && !os::IsMissing(cause)) return Fail(CodeOfOpen(cause), cause);
  }
  const os::Error cause = os::SyncDirectory(directory_);
  return cause == os::Error::kNone ? kOk : Fail(kErrFileWrite, cause);
}

// The file takes its name only once all of it is on the disk, since a power cut may keep a name
// and a length without the data. A file of the name keeps what it has until then.
ResultCode BatchStore::Create(std::string_view name, const BatchImage& image, NewFile& file) {
  file.name = name;
  os::Error cause = file.handle.Open(PathOf(name), os::Access::kReadWrite, os::Share::kExclusive,
                                     os::Disposition::kCreateUnnamed);
  if (cause != os::Error::kNone) return Fail(CodeOfOpen(cause), cause);
  TARNEL_TRY(Write(file, os::BytesOf(image)));
  cause = file.handle.Sync();
  if (cause != os::Error::kNone) return Fail(kErrFileWrite, cause);
  cause = file.handle.TakeName();
  if (cause != os::Error::kNone) return Fail(CodeOfOpen(cause), cause);
  file.named = true;
  return kOk;
}

ResultCode BatchStore::DiscardOnFailure(NewFile& file, ResultCode result) {
  file.handle.Close();
  if (result != kOk && file.named) RemoveWithRetries(PathOf(file.name));
  return result;
}

// Only the flags word, which lies in one sector, so that a write that the disk tears leaves the old
// flags or the new over the whole record.
ResultCode BatchStore::Mark(BatchFile& file, uint32_t flags) {
  file.flags = flags;
  return Write(file, os::BytesOf(file.flags));
}

ResultCode BatchStore::Write(BatchFile& file, std::span<const std::byte> bytes) {
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    file.handle.Seek(0);
    const os::Error cause = file.handle.Write(bytes);
    if (cause == os::Error::kNone) return kOk;
    Fail(kErrFileWrite, cause);
    os::Sleep(kWriteWait);
  }
  return kErrFileWrite;
}

ResultCode BatchStore::Fail(ResultCode code, os::Error cause, std::string_view text) {
  return error_.SetError(code, text, {.value2 = static_cast<int32_t>(cause)}, Logging::kOn,
                         source_);
}

}  // namespace tarnel
