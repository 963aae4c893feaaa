// LmrBatch: batches, as files of the batch store or as the header of a private database.
#include "lib/lmr/lmrbat.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "lib/lmr/batch_name.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrdocs.h"
#include "lib/lmr/lmrocr.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"

namespace tarnel {
namespace {

constexpr LmrClassInfo kInfo = {
    .name = "LmrBatch",
    .type = kRecBHeader,
    .source = SourceLine::Here(),
};

// For a class without an OCR setup.
constexpr int16_t kDefaultLanguage = 6;
constexpr int16_t kDefaultCountry = 20;

constexpr unsigned kPagesPerFolder = 200;

ReleaseRecord NoRelease() {
  ReleaseRecord release;
  std::ranges::fill(os::WritableBytesOf(release), std::byte{0});
  return release;
}

// The alternate steps keep the numbers that they have in the class.
void CopyEnabledSteps(const DocClassRecord& docClass, BatchStateBlock& block) {
  // Closes the gaps that disabled steps leave: with only the second of the first three disabled,
  // the third lands at index 1 beside its alternate. The entries after the last enabled step are
  // cleared, or the steps of a class set earlier would live on there.
  size_t next = 0;
  for (size_t step = 0; step < kRouteSteps; ++step) {
    if ((docClass.route[step].flags & kStepDisabled) != 0) continue;
    block.route[next] = docClass.route[step];
    block.alternateSteps[next++] = docClass.alternateSteps[step];
  }
  for (; next < kRouteSteps; ++next) {
    block.route[next] = {};
    block.alternateSteps[next] = 0;
  }
}

bool IsBusy(ResultCode result) { return result == kErrSharingViolation; }

}  // namespace

bool BatchFilter::Matches(const BatchRecord& record) const {
  return LmrAccepts(name, record.name) && LmrAccepts(docClassId, record.docClassId) &&
         LmrAccepts(user, record.processingUser);
}

bool BatchFilter::Matches(const BatchRecord& record, const BatchStateBlock& block) const {
  if (queue != 0) {
    if (queue != block.queue) return false;
    if (queueError != kEither && record.IsInError(queue) != (queueError == kInError)) return false;
  }
  const uint16_t state = block.state;
  // A state must be one single bit and in the wanted set: with `states` 6, state 2 passes, while 3
  // is refused although it overlaps, and so is 0. A filter without states lets any state through.
  if (states != 0 && !(std::has_single_bit(state) && (states & state) != 0)) return false;
  return (priority == kPriorityUnset || priority == block.priority) && Matches(record);
}

LmrBatch::LmrBatch() : LmrRecord(kInfo), releaseCopy(NoRelease()) {}

// ---- Both modes

ResultCode LmrBatch::Open(LmrDatabase& database, LmrOpenMode mode) {
  // A scan left from an earlier opening would go on in its old listing.
  finder_.reset();
  return LmrRecord::Open(database, mode);
}

ResultCode LmrBatch::ChooseAccess() {
  fileName_.clear();
  if (filter.batchId != 0) return AccessByAddress(kRdmFirstBatchAddress);
  return filter.name.empty() ? kOk : AccessByKey(kKeyBHeaderName, os::BytesOf(filter.name));
}

ResultCode LmrBatch::Close(LmrCloseMode mode) {
  // The held file goes first, since store() finds the directory through connection() and
  // LmrRecord::Close comes after.
  CloseBatchFile();
  fileName_.clear();
  return LmrRecord::Close(mode);
}

bool LmrBatch::HasFilter() const {
  // Compares with a filter that has only this queue and its error setting, so those two do not
  // count as a filter.
  return filter != BatchFilter{.queue = filter.queue, .queueError = filter.queueError};
}

ResultCode LmrBatch::Next() {
  if (!InDatabase()) return Finish("Next", NextFile());
  TARNEL_TRY(LmrRecord::Next());
  return Finish("Next", Read());
}

ResultCode LmrBatch::Find() {
  return InDatabase() ? LmrRecord::Find() : Finish("Find", FindFile());
}

ResultCode LmrBatch::Prev() {
  return InDatabase() ? LmrRecord::Prev() : Finish("Prev", SetRdmError(kErrNotAvailable));
}

ResultCode LmrBatch::First() {
  return Finish("First", InDatabase() ? LmrObject::First() : SetRdmError(kErrNotAvailable));
}

ResultCode LmrBatch::Last() {
  return Finish("Last", InDatabase() ? LmrObject::Last() : SetRdmError(kErrNotAvailable));
}

ResultCode LmrBatch::Read() {
  return Finish("Read", InDatabase() ? ReadHeader() : SetRdmError(kErrNotAvailable));
}

ResultCode LmrBatch::PassiveNext(bool skipCorrupt) {
  return Finish("PassiveNext",
                InDatabase() ? SetRdmError(kErrNotAvailable) : NextReadableFile(skipCorrupt));
}

ResultCode LmrBatch::CheckAdd(LmrCommit commit) {
  TARNEL_TRY(Require(record.batchId != 0, kErrNoBatchId));
  TARNEL_TRY(Require(record.docClassId != 0, kErrNoDocClass));
  return InDatabase() ? RequireUpdateMode(commit) : Require(IsOpen(), kErrNotOpen);
}

ResultCode LmrBatch::Store(LmrCommit commit) {
  record.stamp = BatchRecord::kStamp;
  if (!InDatabase()) return AddFile();
  TARNEL_TRY(LmrRecord::Store(commit));
  LmrId address = 0;
  return GetCurrentRecord(address);
}

ResultCode LmrBatch::Write(LmrCommit commit) {
  return Finish("Write", InDatabase() ? LmrObject::Write(commit) : WriteFile());
}

ResultCode LmrBatch::Delete(LmrCommit /*commit*/) {
  return Finish("Delete", InDatabase() ? SetRdmError(kErrNotAllowed) : DeleteFile());
}

// ---- The class's settings

ResultCode LmrBatch::SetDocClassInfo(LmrId docClassId) {
  return Finish("SetDocClassInfo", TakeClassInfo(docClassId));
}

ResultCode LmrBatch::TakeClassInfo(LmrId docClassId) {
  TARNEL_TRY(Require(!record.name.empty(), kErrNoBatchName));
  TARNEL_TRY(Require(docClassId != 0, kErrNoDocClass));
  TARNEL_TRY(Require(IsOpen(), kErrNotOpen));
  record.docClassId = docClassId;

  // All three stay open to the end, so that they are read under one set of locks.
  LmrDocClass docClass;
  LmrOcrHeader ocr;
  LmrRelease release;
  // Declared after the objects, so that the guards are destroyed first and act on objects that
  // still exist.
  const LmrCloseGuard guards[] = {LmrCloseGuard(docClass), LmrCloseGuard(ocr),
                                  LmrCloseGuard(release)};
  docClass.filter.id = ocr.filter.docClassId = release.filter.docClassId = docClassId;

  TARNEL_TRY(ReadSetup(docClass));
  // A class may lack an OCR or a release setup. A result that is neither kOk nor a failure
  // therefore goes on, and the defaults below take its place.
  const ResultCode ocrFound = ReadSetup(ocr);
  if (LmrIsFailure(ocrFound)) return ocrFound;
  const ResultCode releaseFound = ReadSetup(release);
  if (LmrIsFailure(releaseFound)) return releaseFound;

  const std::string_view parent = docClass.record.batchDirectory;
  const std::string images =
      os::JoinPath(parent.empty() ? "\\" : parent, BatchIdText(record.batchId));
  // Cut short, it would be other batches' too, and their pages would overwrite each other.
  TARNEL_TRY(Require(images.size() < sizeof(record.imageDirectory), kErrMakeImageFolder));

  // Apart from docClassId nothing in the record or block has been changed up to here, so a failed
  // read or an overlong path leaves the earlier settings standing.
  record.batchDirectory = parent;
  record.imageDirectory = images;
  block.className = docClass.record.name;
  CopyEnabledSteps(docClass.record, block);
  block.language = ocrFound == kOk ? static_cast<int16_t>(ocr.record.language) : kDefaultLanguage;
  block.country = ocrFound == kOk ? static_cast<int16_t>(ocr.record.country) : kDefaultCountry;
  releaseCopy = releaseFound == kOk ? release.record : NoRelease();
  return Adopt(release, release.Close(kCloseEnd));
}

// Opens the object and reads the record that its filter names.
ResultCode LmrBatch::ReadSetup(LmrObject& setup) {
  setup.readMask = kLockDocClass | kLockOcrHeader | kLockRelease;
  ResultCode result = setup.Open(*connection(), kOpenReadOnly);
  if (result == kOk) result = setup.Find();
  if (result == kOk) result = setup.Read();
  return Adopt(setup, result);
}

// ---- Queues

ResultCode LmrBatch::Queue(QueueAction action) {
  return Epilogue("LmrQueue", "Queue", ChangeTaken(action));
}

ResultCode LmrBatch::ChangeTaken(QueueAction action) {
  TARNEL_TRY(Require(record.batchId != 0, kErrQueueNoBatch));
  TARNEL_TRY(Require(block.queue != 0, kErrNoQueue));
  const bool take = action == QueueAction::kTake;
  // Taking needs a free batch and giving back a taken one, so neither can be done twice in a row.
  // Only the block in memory changes here; storing it is left to a later Write.
  TARNEL_TRY(take ? Require(block.taken == 0, LMR_BATCH_HELD)
                  : Require(block.taken == 1, kErrBatchNotTaken));
  block.taken = take ? 1 : 0;
  return kOk;
}

ResultCode LmrBatch::ReQueue(LmrCommit commit, std::string_view queueName) {
  return Finish("ReQueue", EnterQueue(commit, queueName));
}

ResultCode LmrBatch::EnterQueue(LmrCommit commit, std::string_view queueName) {
  TARNEL_TRY(RequireUpdateMode(commit));
  TARNEL_TRY(Require(record.batchId != 0, kErrQueueNoBatch));
  TARNEL_TRY(Require(block.queue != 0 && !queueName.empty(), kErrNoQueue));
  int32_t queue = 0;
  TARNEL_TRY(QueueCodeFromName(queueName, queue));

  // Steps are numbered from 1. The first one with this queue wins when several share it, and a
  // queue that exists but is not on the route ends in kErrUnknownQueue.
  for (int16_t step = 1; step <= int16_t{kRouteSteps}; ++step) {
    if (block.QueueAt(step) != queue) continue;
    block.EnterStep(step);
    block.taken = 0;
    block.state = kBatchReady;
    return kOk;
  }
  return SetRdmError(kErrUnknownQueue);
}

ResultCode LmrBatch::QueueCodeFromName(std::string_view name, int32_t& code) {
  // The exact name, else the last one with the same first letter.
  code = 0;
  for (const LmrQueueName& queue : kQueueNames) {
    // The code is set before the exact match ends the loop, so an exact name gets its own code.
    // Otherwise later entries overwrite earlier ones, which makes the last with that first letter
    // win. An empty name matches nothing and fails below.
    if (name.starts_with(queue.name.front())) code = queue.code;
    if (name == queue.name) break;
  }
  return Require(code != 0, kErrUnknownQueue);
}

ResultCode LmrBatch::QueueNameFromCode(int32_t code, std::string& name) {
  const auto* queue = std::ranges::find(kQueueNames, code, &LmrQueueName::code);
  name = queue != kQueueNames.end() ? queue->name : "";
  return Require(!name.empty(), kErrUnknownQueue);
}

// ---- Values

void LmrBatch::CopyRecord(const LmrBatch& other) {
  record = other.record;
  // Set whatever the other record had, since ReadHeader refuses a record without it. The block,
  // the release copy and the two counts outside the record stay this object's own.
  record.stamp = BatchRecord::kStamp;
}

ResultCode LmrBatch::SetCreateDate(std::string_view text, std::string_view picture) {
  return SetDateTime("SetCreateDate", record.createDate, text, picture, PictureKind::kDate);
}

ResultCode LmrBatch::SetCreateTime(std::string_view text, std::string_view picture) {
  return SetDateTime("SetCreateTime", record.createTime, text, picture, PictureKind::kTime);
}

ResultCode LmrBatch::SetActDocs(int32_t count) {
  return SetInFiles("SetActDocs", [&] { record.actualDocuments = actualDocuments_ = count; });
}

ResultCode LmrBatch::SetActPages(int32_t count) {
  return SetInFiles("SetActPages", [&] { record.actualPages = actualPages_ = count; });
}

ResultCode LmrBatch::SetProcessingUserID(std::string_view user) {
  return SetInFiles("SetProcessingUserID", [&] { record.processingUser = user; });
}

ResultCode LmrBatch::SetInFiles(std::string_view method, const std::function<void()>& assign) {
  if (InFiles()) assign();
  return Finish(method, Require(IsOpen(), kErrNotAllowed));
}

ResultCode LmrBatch::GetActPages(int32_t& count) {
  if (InDatabase()) TARNEL_TRY(CountPages());
  count = actualPages_;
  return kOk;
}

std::string LmrBatch::GetCreateDate(std::string_view picture) const {
  return LmrFormatDateTime(record.createDate, picture, PictureKind::kDate);
}

std::string LmrBatch::GetCreateTime(std::string_view picture) const {
  return LmrFormatDateTime(record.createTime, picture, PictureKind::kTime);
}

std::string LmrBatch::GetReleaseStartTime(std::string_view picture) const {
  return LmrFormatDateTime(releaseCopy.startTime, picture, PictureKind::kTime);
}

std::string LmrBatch::GetReleaseEndTime(std::string_view picture) const {
  return LmrFormatDateTime(releaseCopy.endTime, picture, PictureKind::kTime);
}

// ---- Page images

ResultCode LmrBatch::GetFileHandle(uint16_t page, std::string& path) {
  const std::string directory = record.imageDirectory.str();
  // Folders are named after the last page that they can hold: pages 1 to 200 give 200, and page
  // 201 gives (201 + 199) / 200 * 200 = 400.
  const unsigned lastPage = (page + kPagesPerFolder - 1) / kPagesPerFolder * kPagesPerFolder;
  const std::string folder = os::Format("%s\\%u", directory.c_str(), lastPage);

  // Only page 1 makes the batch's directory, and only the first page of each 200, such as 1, 201
  // and 401, makes its folder. That page must therefore be asked for before the others of its
  // folder. The directory comes first because the folder lies in it.
  ResultCode result = page == 1 ? MakeImageFolder(directory) : kOk;
  if (result == kOk && page % kPagesPerFolder == 1) result = MakeImageFolder(folder);
  if (result == kOk) {
    path = os::Format("%s\\%u.tif", folder.c_str(), page);
  } else {
    error_.LogError("LmrBatch::GetFileHandle");  // No epilogue: the transaction goes on.
  }
  return result;
}

ResultCode LmrBatch::MakeImageFolder(const std::string& path) {
  os::FileStatus status;
  const os::Error cause = os::GetStatus(path, status);
  // A folder that is already there is fine, so a page may be asked for again; a plain file of that
  // name is not.
  if (cause == os::Error::kNone) return Require(status.isDirectory, kErrMakeImageFolder);
  TARNEL_TRY(Require(os::IsMissing(cause), kErrExamineImageFolder));
  return Require(os::MakeDirectory(path) == os::Error::kNone, kErrMakeImageFolder);
}

// ---- Database mode

ResultCode LmrBatch::ReadHeader() {
  TARNEL_TRY(LmrRecord::Read());
  TARNEL_TRY(Require(record.stamp == BatchRecord::kStamp, kErrWrongStamp));
  return GetMemberCount(actualDocuments_, kSetBatchDocuments);
}

ResultCode LmrBatch::CountPages() {
  LmrDocument document;
  document.readMask = readMask;
  document.filter.batchId = record.batchId;
  const LmrCloseGuard guard(document);
  TARNEL_TRY(Adopt(document, document.Open(*connection(), kOpenReadOnly)));

  int32_t pages = 0;
  const auto addPages = [&] {
    pages += document.pageCount();
    return kOk;
  };
  TARNEL_TRY(Adopt(document, LmrForEach(document, addPages)));
  actualPages_ = pages;
  return Adopt(document, document.Close(kCloseEnd));
}

// ---- File mode: the object's image

BatchStore LmrBatch::store() { return {connection()->directory(), error_, kInfo.source}; }

BatchImage LmrBatch::image() const {
  return {.record = record, .block = block, .release = releaseCopy};
}

void LmrBatch::SetImage(const BatchImage& image) {
  record = image.record;
  block = image.block;
  releaseCopy = image.release;
  // The image's record brings the counts in file mode, and these copies must follow it, as
  // GetActPages answers from them.
  actualDocuments_ = record.actualDocuments;
  actualPages_ = record.actualPages;
}

ResultCode LmrBatch::BuildFileName(std::string& name) {
  // The name is made of values from the record and the block, so a change of id, queue, state or
  // priority there also changes the name under which the batch is stored.
  return SetRdmError(FormatBatchName(NameOf(record, block), name));
}

// ---- File mode: the scan

// The scan walks the names that it listed first, and a batch that moves meanwhile may have left the
// name that it finds before it comes there. A look-up by id that met such a name looks again, so
// that only a batch that is gone is not found.
ResultCode LmrBatch::FindFile() {
  constexpr int kLooksAgain = 10;
  for (int look = 0;; ++look) {
    // A new listing is needed each time, as the old one still has the names from before the move.
    // With ten looks after the first, a look-up ends after eleven.
    finder_.reset();
    metGoneFile_ = false;
    const ResultCode result = Next();
    if (result != LMR_NOT_FOUND || filter.batchId == 0 || !metGoneFile_ || look == kLooksAgain) {
      return result;
    }
  }
}

ResultCode LmrBatch::NextFile() {
  TARNEL_TRY(StartScan());
  const ResultCode result = ScanStep(/*waitIfBusy=*/true);
  return IsBusy(result) ? LMR_BATCH_HELD : result;
}

ResultCode LmrBatch::NextReadableFile(bool skipCorrupt) {
  TARNEL_TRY(StartScan());
  for (;;) {
    const ResultCode result = ScanStep(/*waitIfBusy=*/false);
    // A busy or unreadable file is passed over, and each turn moves the finder on, so the loop
    // ends with the listing. A failure of the finder itself has to leave here, or it could come
    // back at each turn.
    if (result == kOk || result == LMR_NOT_FOUND || finder_->Failed()) return result;
    if (result == kErrCorruptBatchFile && !skipCorrupt) return result;
  }
}

// Lists the names that the filter admits, unless a scan is in progress.
ResultCode LmrBatch::StartScan() {
  TARNEL_TRY(Require(IsOpen(), kErrNotOpen));
  // The listing in progress keeps the filter that it was made with; a new filter reaches it only
  // after Open or FindFile has dropped the finder.
  if (finder_) return kOk;

  std::string patterns;
  unsigned states = filter.states;
  do {
    // Takes one state at a time, the lowest set bit first: `states` 6 gives 2 and then 4, and so
    // two patterns joined by '!'. With no states the body still runs once, with state 0, which is
    // why the loop's test stands at the end.
    const unsigned lowest = states & -states;
    states -= lowest;
    std::string pattern;
    TARNEL_TRY(
        SetRdmError(FormatBatchPattern({.batchId = filter.batchId,
                                        .queue = filter.queue,
                                        .inError = filter.queueError == BatchFilter::kInError,
                                        .state = static_cast<BatchState>(lowest),
                                        .priority = filter.priority},
                                       pattern)));
    patterns += patterns.empty() ? pattern : '!' + pattern;
  } while (states != 0);
  finder_ = VlxFileFinder::In(store().directory(), patterns);
  return kOk;
}

ResultCode LmrBatch::ScanStep(bool waitIfBusy) {
  // Cleared so that after a failed step OpenBatchFile cannot open the batch of the step before.
  fileName_.clear();
  const ResultCode result = ReadNextMatch(waitIfBusy);
  if (result == kOk) return CheckFileName();
  // The object is emptied when the scan ends or fails, so that no batch's data or move request is
  // left over. A busy file does not empty it.
  if (!IsBusy(result)) {
    SetImage({.release = NoRelease()});
    moveRequest = BatchMove::kStay;
  }
  return result;
}

ResultCode LmrBatch::ReadNextMatch(bool waitIfBusy) {
  BatchStore files = store();
  const BatchStore::OpenOptions options{.waitIfBusy = waitIfBusy,
                                        .followMoves = filter.batchId != 0};
  BatchImage found;
  // A look-up by id passes over a file that cannot be the batch of its name, such as one that a
  // power cut left empty, and gives it for the name check only when it finds no other.
  std::optional<BatchImage> damaged;
  std::string damagedName;
  for (;;) {
    std::string name;
    if (const os::Error cause = finder_->Next(name); cause != os::Error::kNone) {
      return files.ListingFailed(cause);
    }
    if (name.empty()) break;
    if (!ParseBatchName(name)) continue;
    BatchFile file;
    const ResultCode result = files.Open(name, options, file, found);
    // Noted for FindFile: the name was listed, but the batch has left it since.
    if (result == LMR_NOT_FOUND) metGoneFile_ = true;
    if (result == LMR_NOT_FOUND || result == kErrCorruptBatchFile) continue;
    TARNEL_TRY(result);
    // The image goes in before the test, because MatchesFilter takes no arguments and judges the
    // object's own contents.
    SetImage(found);
    if (!MatchesFilter()) continue;
    if (filter.batchId != 0 && !IsBatchOf(found, file.name)) {
      // Only the first such file is remembered; the search goes on, and one that fits its name
      // wins if it comes later.
      if (!damaged) {
        damaged = found;
        damagedName = file.name;
      }
      continue;
    }
    // The name that the store gave for the opened file and not the listed one, since following a
    // move can end at another.
    fileName_ = file.name;
    return kOk;
  }
  if (!damaged) return LMR_NOT_FOUND;
  SetImage(*damaged);
  fileName_ = damagedName;
  return kOk;
}

ResultCode LmrBatch::CheckFileName() {
  std::string expected;
  // The contents must lead back to the name under which they were found, apart from upper and
  // lower case.
  if (BuildFileName(expected) == kOk && os::EqualsNoCase(expected, fileName_)) return kOk;

  error_.LogError(fileName_ + " is corrupt.");
  // The contents do not fit the file, so the caller gets the values that the name holds, and the
  // file name itself in place of the batch and class names. A name that cannot be parsed gives
  // default values.
  const BatchName name = ParseBatchName(fileName_).value_or(BatchName{});
  record.batchId = name.batchId;
  record.name = fileName_;
  block.queue = name.queue;
  block.state = name.state;
  block.priority = name.priority;
  block.className = fileName_;
  return SetRdmError(kErrCorruptBatchFile);
}

// ---- File mode: changes

ResultCode LmrBatch::OpenBatchFile() {
  TARNEL_TRY(Require(!held_.handle.IsOpen(), kErrBatchFileHeld));
  TARNEL_TRY(Require(!fileName_.empty(), kErrNotAllowed));

  BatchImage found;
  const ResultCode result = store().Open(
      fileName_, {.forUpdate = true, .waitIfBusy = true, .followMoves = filter.batchId != 0}, held_,
      found);
  if (result == kErrCorruptBatchFile) return SetRdmError(result);
  TARNEL_TRY(IsBusy(result) ? LMR_BATCH_HELD : result);
  // The batch may have changed or moved since the scan read it, so both the image and the name are
  // taken anew from the file now held.
  SetImage(found);
  fileName_ = held_.name;
  return kOk;
}

ResultCode LmrBatch::CloseBatchFile() {
  if (held_.handle.IsOpen()) store().Close(held_);
  return kOk;
}

// A scan may have gone on since OpenBatchFile; the object then stands for another batch.
bool LmrBatch::HoldsCurrentFile() const { return held_.handle.IsOpen() && held_.name == fileName_; }

ResultCode LmrBatch::AddFile() {
  // A new batch enters at step 1. That comes before the queue check and the name, as both use the
  // queue that the step brings. A state set by the caller is kept.
  block.EnterStep(1);
  block.taken = 0;
  TARNEL_TRY(Require(block.queue != 0, kErrNoQueue));
  if (block.state == kBatchStateUnset) block.state = kBatchCreated;

  std::string name;
  TARNEL_TRY(BuildFileName(name));
  return store().Add(name, image());
}

ResultCode LmrBatch::WriteFile() {
  TARNEL_TRY(Require(HoldsCurrentFile(), kErrNoBatchFileHeld));
  const BatchStateBlock before = block;
  std::string name;
  // The order matters: the move changes the block, the new name is made from the changed block,
  // and Update stores the image under that name.
  ResultCode result = FollowMoveRequest();
  if (result == kOk) result = BuildFileName(name);
  if (result == kOk) result = store().Update(held_, name, image());

  if (result != kOk) {
    block = before;  // Or a second attempt would skip a queue.
  } else if (!os::EqualsNoCase(name, fileName_)) {
    fileName_ = name;
  }
  return result;
}

ResultCode LmrBatch::FollowMoveRequest() {
  int16_t step = block.step;
  if (moveRequest == BatchMove::kAdvance) {
    // At the last step there is no successor and the step stays. The state then becomes
    // kBatchDone, otherwise kBatchReady, but only if the caller left it unset.
    const int16_t next = block.SuccessorOf(step);
    if (next != 0) step = next;
    if (block.state == kBatchStateUnset) block.state = next != 0 ? kBatchReady : kBatchDone;
  } else if (moveRequest == BatchMove::kToAlternate) {
    // Unlike an advance, this replaces a state that the caller set. A step without an alternate
    // fails before the block is changed.
    step = block.AlternateOf(step);
    TARNEL_TRY(Require(step != 0, kErrNoAlternateStep));
    block.state = kBatchReady;
  }
  block.EnterStep(step);
  return kOk;
}

ResultCode LmrBatch::DeleteFile() {
  TARNEL_TRY(Require(HoldsCurrentFile(), kErrNotAllowed));
  return store().Retire(held_);
}

}  // namespace tarnel
