// The batch store in a directory of 10,000 batch files: a scan, the adding of a file, and the open
// and retirement of one, each against a bare list, open, read, write and close of the same files.

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>

#include "bench/ratio.h"
#include "lib/lmr/batch_store.h"
#include "lib/lmr/lmrbat.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "tests/support/temp_root.h"

namespace tarnel::bench {
namespace {

constexpr int kBatches = 10'000;
constexpr int32_t kNewBatch = kBatches + 1;
constexpr std::string_view kDirectory = "C:\\TARNEL\\DATABASE";
constexpr std::string_view kNewName = "00002711.IRN";  // kNewBatch, ready in Index.

ResultCode AddBatches(LmrBatch& batch) {
  batch.record.docClassId = 1;
  batch.block.route[0].queue = kQueueScan;
  batch.block.priority = kPriorityNormal;
  for (int id = 1; id <= kBatches; ++id) {
    batch.record.batchId = id;
    TARNEL_TRY(batch.Add(kCommit));
  }
  return kOk;
}

int Scan(LmrBatch& batch) {
  int count = 0;
  for (ResultCode result = batch.Find(); result == kOk; result = batch.Next()) ++count;
  return count;
}

// Calls `visit` with each name in the directory.
template <typename Visit>
void List(const std::string& directory, Visit visit) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) visit(entry->d_name);
  ::closedir(listing);
}

int ScanBare(const std::string& directory) {
  int count = 0;
  BatchImage image;
  List(directory, [&](const char* name) {
    if (name[0] == '.') return;
    const os::Descriptor file(::open((directory + '/' + name).c_str(), O_RDONLY));
    if (::read(file.get(), &image, sizeof image) == sizeof image) ++count;
  });
  return count;
}

Body Scans(std::function<int()> scan) {
  return [scan = std::move(scan)](benchmark::State& state) {
    while (state.KeepRunning()) {
      if (scan() != kBatches) state.SkipWithError("the scan missed a batch");
    }
  };
}

bool Lock(const os::Descriptor& file) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_start = off_t{1} << 62;
  return ::fcntl(file.get(), F_OFD_SETLK, &lock) == 0;
}

// What adding a file takes at the least: a look at the directory for the name in another case, and
// a file that is held, written and on the disk before it gets its name.
bool AddBare(const std::string& directory, const BatchImage& image) {
  bool taken = false;
  List(directory, [&](const char* name) { taken |= ::strcasecmp(name, kNewName.data()) == 0; });
  const std::string hidden = directory + "/.new";
  const std::string named = directory + '/' + std::string(kNewName);
  const os::Descriptor file(::open(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  return !taken && Lock(file) && ::pwrite(file.get(), &image, sizeof image, 0) == sizeof image &&
         ::fsync(file.get()) == 0 && ::rename(hidden.c_str(), named.c_str()) == 0;
}

// Each adds the new batch, which is then removed again, so that the directory stays as it is.
Body Adds(std::function<bool()> add, const std::string& directory) {
  const std::string named = directory + '/' + std::string(kNewName);
  return [add = std::move(add), named](benchmark::State& state) {
    while (state.KeepRunning()) {
      if (!add()) state.SkipWithError("the batch could not be added");
      ::unlink(named.c_str());
    }
  };
}

// What the removal of a file takes at the least: an exclusive open, a read, the mark and the
// removal.
bool RemoveBare(const std::string& directory) {
  const std::string named = directory + '/' + std::string(kNewName);
  BatchImage image;
  const os::Descriptor file(::open(named.c_str(), O_RDWR | O_CLOEXEC));
  const uint32_t retired = BatchImage::kRetired;
  return Lock(file) && ::pread(file.get(), &image, sizeof image, 0) == sizeof image &&
         ::pwrite(file.get(), &retired, sizeof retired, 0) == sizeof retired &&
         ::unlink(named.c_str()) == 0;
}

// Each removes the new batch, which is put there anew before, untimed.
Body Removals(std::function<bool()> remove, const std::string& directory, const BatchImage& image) {
  const std::string named = directory + '/' + std::string(kNewName);
  return [remove = std::move(remove), named, image](benchmark::State& state) {
    while (state.KeepRunning()) {
      state.PauseTiming();
      std::FILE* file = std::fopen(named.c_str(), "wb");
      const bool put = file != nullptr && std::fwrite(&image, sizeof image, 1, file) == 1;
      if (file != nullptr) std::fclose(file);
      state.ResumeTiming();
      if (!put || !remove()) state.SkipWithError("the batch could not be removed");
    }
  };
}

}  // namespace
}  // namespace tarnel::bench

int main() {
  using namespace tarnel;
  const test::TempRoot root;
  const std::string store = os::NativePath(os::JoinPath(bench::kDirectory, kBatchStoreDirectory));
  os::MakeDirectories(store);

  LmrDatabase database(nullptr);
  database.SetDirectory(bench::kDirectory);
  LmrBatch batch;
  if (batch.Open(database, kOpenNormal) != kOk || bench::AddBatches(batch) != kOk) return 1;

  VlxError error;
  BatchStore files(bench::kDirectory, error, SourceLine::Here());
  BatchImage image;
  image.record.batchId = bench::kNewBatch;
  image.record.docClassId = 1;
  const auto add = [&] { return files.Add(bench::kNewName, image) == kOk; };
  const auto remove = [&] {
    BatchFile file;
    BatchImage found;
    return files.Open(bench::kNewName, {.forUpdate = true}, file, found) == kOk &&
           files.Retire(file) == kOk;
  };
  // The last two targets keep each within 1.1 times and twice what it cost before the sweep of
  // hidden files and the search for pending ones came in, when the ratios were 1.04 and 1.56
  // (medians of six runs). Since a new file is on the disk before it takes its name, the add's
  // baseline syncs it as well.
  return bench::MeasureRatios(
      {{"scan of 10,000 batch files / list, open, read, close", 2.0,
        bench::Scans([&] { return bench::Scan(batch); }),
        bench::Scans([&] { return bench::ScanBare(store); })},
       {"add to 10,000 batch files / list, create, lock, write, sync, mv", 1.14,
        bench::Adds(add, store), bench::Adds([&] { return bench::AddBare(store, image); }, store)},
       {"retire 1 of 10,000 batch files / open, lock, read, mark, unlink", 3.1,
        bench::Removals(remove, store, image),
        bench::Removals([&] { return bench::RemoveBare(store); }, store, image)}});
}
