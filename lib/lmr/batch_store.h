// The passive batch store: one file per batch, in a directory that several programs share.
//
// Sharing modes are its locks. A reader denies writers for as long as it reads; a program that
// changes a batch holds its file exclusively. A new file takes its name only once it is complete
// and on the disk, and a file that is about to go is marked as retired first, so nobody uses either
// of them half done, not even after a power cut. A mark changes the flags word alone, which lies in
// one sector, so that a write that the disk tears leaves the old mark or the new over a whole file.
//
// A move: the story that Update and Settle follow. A batch that moves to another name is in its
// old file until that is retired, and in the new one from then on, so that it is in one queue at
// every moment, and after a power cut too:
//   1. The old file is marked as moving, on the disk, unless it is so already: then the pending
//      files of the batch are removed, on the disk, moves that dead programs began from it, which
//      is still live, and which so have not happened. Only a file so marked can have any, which
//      spares the others a look through the whole directory.
//   2. The new file is written whole as pending (with the retired bit as well, which readers that
//      know no other bit pass over) and put on the disk, held; then it takes its name, in place
//      of any file that had it, and that is put on the disk.
//   3. The old file is marked as retired and that is put on the disk: this is the commit point.
//      The file is then removed; where the mark could not be put on the disk, the removal is.
//   4. The new file is made live and let go. Should step 3 not have reached the disk, it stays
//      pending, for the next reader.
// A failure before step 3 leaves the old file live and held, and removes the new one. A program
// that dies after step 2 leaves a pending file that nobody holds, and the next reader to meet it
// settles the move by what became of the old file: while another file holds the batch of its name
// whole and live, the move has not happened, and the pending file is removed, on the disk; once
// none does, it has, and the retired ones are removed, which is put on the disk, before the pending
// file is made live; while another one cannot be read now, the pending file is left for a later
// reader. As long as the reader holds the pending file, none of that can change: nothing of the
// batch comes to life but through its live file, and whoever retires that, moving or deleting the
// batch, removes the pending files first, on the disk (step 1).
#pragma once

#include <span>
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
  static constexpr uint32_t kLive = 0;
  static constexpr uint32_t kRetired = 0x1;  // Readers that know no other bit pass the file over.
  static constexpr uint32_t kPending = 0x2;  // With kRetired: the new file of an unfinished move.
  static constexpr uint32_t kMoving = 0x4;   // Alone: a live file that a move has begun from.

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

// Whether the content is that of a batch whose file bears `name`.
bool IsBatchOf(const BatchImage& image, std::string_view name);

struct BatchFile {
  os::File handle;
  std::string name;    // Without its directory.
  uint32_t flags = 0;  // As it was opened.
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

  // Opens and reads a batch file, after settling it if it is pending (see above). A failure leaves
  // `file` closed.
  //   LMR_NOT_FOUND         it is missing, retired or pending; not recorded
  //   kErrSharingViolation  it is busy; not recorded
  //   kErrAccessDenied      it is closed to this user
  //   kErrCorruptBatchFile  it had the wrong size, and was deleted if possible
  ResultCode Open(std::string_view name, OpenOptions options, BatchFile& file, BatchImage& image);

  // Writes a new batch's file, which takes the place of one of the same name, if nobody holds that.
  ResultCode Add(std::string_view name, const BatchImage& image);

  // Stores a held batch under `name`, and lets go of it. When that is a new name, this is a move
  // (see above). After a failure to write, the old file is still held.
  ResultCode Update(BatchFile& file, std::string_view name, const BatchImage& image);

  // Marks, closes and removes a held file. One that could be marked counts as gone. The pending
  // files of the batch are removed first, on the disk, or one of them would come to life (see
  // above).
  ResultCode Retire(BatchFile& file);

  ResultCode Close(BatchFile& file);

  // Records that the directory could not be read for a listing, with the code that a file which
  // cannot be opened so gives.
  ResultCode ListingFailed(os::Error cause);

 private:
  struct NewFile;

  enum class Others { kNoneLive, kLive, kUndecided };

  // The public Retire once the pending files are gone. `retiredOnDisk` tells whether what it did
  // would outlast a power cut, which only a move asks for.
  ResultCode Retire(BatchFile& file, bool moving, bool& retiredOnDisk);
  ResultCode BeginMove(BatchFile& file);
  std::string PathOf(std::string_view name) const;
  os::Error OtherFilesOf(std::string_view name, std::vector<std::string>& others) const;
  ResultCode OpenNamed(std::string_view name, OpenOptions options, BatchFile& file,
                       BatchImage& image);
  ResultCode OpenOnce(std::string_view name, OpenOptions options, BatchFile& file,
                      BatchImage& image, bool& changed);
  ResultCode RemoveCorrupt(const std::string& path, bool& changed);
  bool Settle(std::string_view name);
  Others LookAtOthers(std::string_view name, std::vector<std::string>& retired) const;
  ResultCode RemovePending(std::string_view name);
  ResultCode Create(std::string_view name, const BatchImage& image, NewFile& file);
  ResultCode DiscardOnFailure(NewFile& file, ResultCode result);
  ResultCode Mark(BatchFile& file, uint32_t flags);
  ResultCode Write(BatchFile& file, std::span<const std::byte> bytes);
  ResultCode Fail(ResultCode code, os::Error cause = os::Error::kNone, std::string_view text = {});

  std::string directory_;
  VlxError& error_;
  SourceLine source_;
};

}  // namespace tarnel
