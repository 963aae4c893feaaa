// A scan of the batch store against a bare list, open, read and close of the same files.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench/ratio.h"
#include "lib/lmr/lmrbat.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "tests/support/temp_root.h"

namespace tarnel::bench {
namespace {

constexpr int kBatches = 10'000;
constexpr std::string_view kDirectory = "C:\\TARNEL\\DATABASE";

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

int ScanBare(const std::string& directory) {
  int count = 0;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return 0;
  BatchImage image;
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] == '.') continue;
    const os::Descriptor file(::open((directory + '/' + entry->d_name).c_str(), O_RDONLY));
    if (::read(file.get(), &image, sizeof image) == sizeof image) ++count;
  }
  ::closedir(listing);
  return count;
}

Body Scans(std::function<int()> scan) {
  return [scan = std::move(scan)](benchmark::State& state) {
    while (state.KeepRunning()) {
      if (scan() != kBatches) state.SkipWithError("the scan missed a batch");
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
  return bench::MeasureRatios({{"scan of 10,000 batch files / list, open, read, close", 2.0,
                                bench::Scans([&] { return bench::Scan(batch); }),
                                bench::Scans([&] { return bench::ScanBare(store); })}});
}
