// The passive batch store: one file per batch, in a directory that several programs share.
//
// Sharing modes are its locks. A reader denies writers for as long as it reads; a program that
// changes a batch holds its file exclusively. A new file is held until it is complete, and a file
// that is about to go is marked as retired first, so nobody uses either of them half done.
//
// A batch that moves to another name is in its old file until that is retired, and in the new one
// from then on: the new file is written as pending, and made live once the old one is retired. A
// program that dies in between leaves a pending file that nobody holds, and the next reader to meet
// it settles the move by what became of the old file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/lmr/batch_record.h"
#include "lib/lmr/lmrrel.h"
#include "platform/os/file.h"

namespace tarnel {

// The store's directory, below the database directory.
inline constexpr std::string_view kBatchStoreDirectory = "BATCHDIR";

// The content of a batch file.
struct [[gnu::packed]] BatchImage {
  static constexpr uint32_t kRetired = 0x1;  // Readers that know no other bit pass the file over.
  static constexpr uint32_t kPending = 0x2;  // With kRetired: the new file of an unfinished move.

  uint32_t flags = 0;
  BatchRecord record;
  BatchStateBlock block;
  ReleaseRecord release;
};
static_assert(sizeof(BatchImage) == 2640);
static_assert(offsetof(BatchImage, flags) == 0);
static_assert(offsetof(BatchImage, record) == 4);
static_assert(offsetof(BatchImage, block) == 838);
static_assert(offsetof(BatchImage, release) == 1084);

struct BatchFile {
  os::File handle;
  std::string name;  // Without its directory.
};

// Failures are recorded and logged, except where a contract says otherwise.
class BatchStore {
 public:
  struct OpenOptions {
    bool forUpdate = false;    // Exclusively; else for reading, with writers denied.
    bool waitIfBusy = false;   // For 2 seconds.
    bool followMoves = false;  // When the name is gone, take the same batch under another.
  };

  // Failures go to `error`, as coming from `source`.
  BatchStore(std::string_view databaseDirectory, VlxError& error, SourceLine source);

  const std::string& directory() const { return directory_; }

  // Opens and reads a batch file, after settling it if it is pending. A failure leaves `file`
  // closed.
  //   LMR_NOT_FOUND         it is missing, retired or pending; not recorded
  //   kErrSharingViolation  it is busy; not recorded
  //   kErrAccessDenied      it is closed to this user
  //   kErrCorruptBatchFile  it had the wrong size, and was deleted if possible
  ResultCode Open(std::string_view name, OpenOptions options, BatchFile& file, BatchImage& image);

  // Writes a new batch's file, over one of the same name if there is one.
  ResultCode Add(std::string_view name, const BatchImage& image);

  // Stores a held batch under `name`, and lets go of it. When that is a new name, the old file goes
  // once the new one is on the disk. After a failure to write, the old file is still held.
  ResultCode Update(BatchFile& file, std::string_view name, const BatchImage& image);

  // Marks, closes and removes a held file. One that could be marked counts as gone. The pending
  // files of the batch but `successor` are removed first, or one of them would come to life.
  ResultCode Retire(BatchFile& file, const BatchImage& image, std::string_view successor = {});

  ResultCode Close(BatchFile& file);

 private:
  struct NewFile;

  enum class Others { kNoneLive, kLive, kUndecided };

  std::string PathOf(std::string_view name) const;
  std::vector<std::string> OtherFilesOf(std::string_view name) const;
  ResultCode OpenNamed(std::string_view name, OpenOptions options, BatchFile& file,
                       BatchImage& image);
  ResultCode OpenOnce(std::string_view name, OpenOptions options, BatchFile& file,
                      BatchImage& image, bool& changed);
  ResultCode RemoveCorrupt(const std::string& path, bool& changed);
  bool Settle(std::string_view name);
  Others LookAtOthers(std::string_view name, std::vector<std::string>& retired) const;
  ResultCode RemovePending(std::string_view name, std::string_view successor);
  ResultCode Create(std::string_view name, const BatchImage& image, NewFile& file);
  ResultCode DiscardOnFailure(NewFile& file, ResultCode result);
  ResultCode MarkRetired(BatchFile& file, BatchImage image);
  ResultCode Write(BatchFile& file, const BatchImage& image);
  ResultCode Fail(ResultCode code, os::Error cause = os::Error::kNone, std::string_view text = {});

  std::string directory_;
  VlxError& error_;
  SourceLine source_;
};

}  // namespace tarnel
