// Batches: units of scanned work that travel through the queues of their document class.
//
// Opened on a private batch database, a batch is that database's one header record (database
// mode). On any other connection, batches are the files of the batch store (file mode):
//
//   LmrBatch batch;
//   batch.filter = {.queue = kQueueScan};
//   TARNEL_TRY(batch.Open(database, kOpenNormal));
//   LmrCloseGuard guard(batch);
//   TARNEL_TRY(batch.Next());
//   TARNEL_TRY(batch.OpenBatchFile());
//   batch.moveRequest = BatchMove::kAdvance;
//   return batch.Write(kCommit);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/lmr/batch_record.h"
#include "lib/lmr/batch_store.h"
#include "lib/lmr/lmrrec.h"
#include "lib/lmr/lmrrel.h"
#include "lib/vlx/file_finder.h"

namespace tarnel {

struct BatchFilter {
  enum QueueError : int16_t { kEither = 0, kNotInError = 1, kInError = 2 };

  int32_t batchId = 0;  // In database mode any id finds the database's batch.
  int32_t queue = 0;
  LmrId docClassId = 0;
  uint16_t states = 0;  // BatchState bits.
  BatchPriority priority = kPriorityUnset;
  QueueError queueError = kEither;  // In `queue`. Batches in error in Scan need kInError.
  os::FixedText<30> name;           // The key.
  os::FixedText<49> user;

  bool operator==(const BatchFilter&) const = default;
  bool Matches(const BatchRecord& record) const;
  bool Matches(const BatchRecord& record, const BatchStateBlock& block) const;
};

enum class BatchMove : int16_t {
  kStay = 0,
  kAdvance = 2,  // To the next step; the last one keeps the batch.
  kToAlternate = 3,
};

enum class QueueAction { kTake, kPutBack };

class LmrBatch : public LmrRecord<BatchRecord, BatchFilter> {
 public:
  LmrBatch();

  ResultCode Open(LmrDatabase& database, LmrOpenMode mode) override;

  // Lets go of a held file too.
  ResultCode Close(LmrCloseMode mode) override;

  // In file mode, Next reads the next batch that passes the filter and Find the first; with a
  // batch id in the filter, Find follows the batch while it moves. A file of the wrong size is
  // deleted on the way. The scan can go on after these two answers:
  //   LMR_BATCH_HELD        another program has held the file for 2 seconds
  //   kErrCorruptBatchFile  name and content disagree; the object tells what the name says
  // In database mode Next reads the record too, while Find only goes to it.
  ResultCode Next() override;
  ResultCode Find() override;

  // Database mode only; else kErrNotAvailable.
  ResultCode Prev() override;
  ResultCode First() override;
  ResultCode Last() override;
  ResultCode Read() override;

  bool HasFilter() const override;
  bool MatchesFilter() const override { return filter.Matches(record, block); }
  void ClearFilter() { filter = {}; }

  // Add needs the batch id and the class; in file mode also a route and a priority, and it puts the
  // batch into the queue of the first step.
  //
  // In file mode, Write and Delete need the batch's file held, and let go of it. Write follows
  // `moveRequest`; when it fails, the batch and the object stay at their step. In database mode
  // Delete is not allowed.
  ResultCode Write(LmrCommit commit) override;
  ResultCode Delete(LmrCommit commit) override;

  // ---- File mode only

  // As Next, but passes over every file that cannot be read at once, and with `skipCorrupt` also
  // over those whose name and content disagree.
  ResultCode PassiveNext(bool skipCorrupt);

  // Holds the current batch's file exclusively, and reads it afresh. With a batch id in the filter,
  // it follows a batch that has moved since the scan.
  ResultCode OpenBatchFile();
  ResultCode CloseBatchFile();

  // The current batch's file, without its directory; empty when the scan stands on none.
  const std::string& fileName() const { return fileName_; }

  // ---- These change the object only; Add or Write stores it

  // Takes the route, the directories, the language and the release settings from the class. Needs
  // the batch's id and name, and an open object. kErrMakeImageFolder when the class's directory
  // leaves no room for the id.
  ResultCode SetDocClassInfo(LmrId docClassId);

  // LMR_BATCH_HELD for taking a batch that is taken.
  ResultCode Queue(QueueAction action);

  // Makes the batch ready, and not taken, at the first step that has the named queue.
  ResultCode ReQueue(LmrCommit commit, std::string_view queueName);

  void CopyRecord(const LmrBatch& other);
  ResultCode SetCreateDate(std::string_view text, std::string_view picture);
  ResultCode SetCreateTime(std::string_view text, std::string_view picture);

  // These need an open object, and have no effect in database mode.
  ResultCode SetActDocs(int32_t count);
  ResultCode SetActPages(int32_t count);
  ResultCode SetProcessingUserID(std::string_view user);

  // ---- Questions

  // In database mode Read counts the documents, and GetActPages their pages.
  int32_t GetActDocs() const { return actualDocuments_; }
  ResultCode GetActPages(int32_t& count);

  std::string GetCreateDate(std::string_view picture = {}) const;
  std::string GetCreateTime(std::string_view picture = {}) const;
  std::string GetReleaseStartTime(std::string_view picture = {}) const;
  std::string GetReleaseEndTime(std::string_view picture = {}) const;

  // The path of a page's image. Pages lie 200 to a folder, which is made for its first page.
  ResultCode GetFileHandle(uint16_t page, std::string& path);

  // Goes by the first letter: any name with an "I" other than "Index" is Index Verification, any
  // with an "O" other than "OCR Index" is OCR Full Text.
  ResultCode QueueCodeFromName(std::string_view name, int32_t& code);
  ResultCode QueueNameFromCode(int32_t code, std::string& name);

  uint32_t CurrentQueueBit() const { return QueueBit(block.queue); }
  uint32_t AlternateQueueBit() const { return QueueBit(block.alternateQueue); }

  // Only file mode stores these two.
  BatchStateBlock block;
  ReleaseRecord releaseCopy;  // The class's; all zero when it has none.

  BatchMove moveRequest = BatchMove::kStay;

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  ResultCode Store(LmrCommit commit) override;

  bool InDatabase() const { return IsExclusive(); }
  bool InFiles() const { return IsOpen() && !InDatabase(); }
  ResultCode ReadHeader();
  ResultCode CountPages();
  ResultCode ReadSetup(LmrObject& setup);
  ResultCode TakeClassInfo(LmrId docClassId);
  ResultCode ChangeTaken(QueueAction action);
  ResultCode EnterQueue(LmrCommit commit, std::string_view queueName);
  ResultCode MakeImageFolder(const std::string& path);

  // The shape of the setters for file mode: `assign` runs only there.
  ResultCode SetInFiles(std::string_view method, const std::function<void()>& assign);

  // File mode.
  BatchStore store();
  BatchImage image() const;
  void SetImage(const BatchImage& image);
  bool HoldsCurrentFile() const;
  ResultCode BuildFileName(std::string& name);
  ResultCode FindFile();
  ResultCode StartScan();
  ResultCode ScanStep(bool waitIfBusy);
  ResultCode ReadNextMatch(bool waitIfBusy);
  ResultCode CheckFileName();
  ResultCode NextFile();
  ResultCode NextReadableFile(bool skipCorrupt);
  ResultCode AddFile();
  ResultCode WriteFile();
  ResultCode FollowMoveRequest();
  ResultCode DeleteFile();

  int32_t actualDocuments_ = 0;
  int32_t actualPages_ = 0;
  std::optional<VlxFileFinder> finder_;  // The scan in progress.
  bool metGoneFile_ = false;             // It met a name whose file was gone, retired or pending.
  std::string fileName_;
  BatchFile held_;
};

}  // namespace tarnel
