// pagestor against libtiff's raw-strip calls. The filter opens its file for each page, and so does
// the baseline.
#include <algorithm>
#include <cstdio>

#include "bench/ratio.h"
#include "filters/testing/host.h"
#include "tests/support/temp_root.h"

namespace tarnel::test {
namespace {

constexpr int kPages = 500;
constexpr Coding kG4{COMPRESSION_CCITTFAX4};

// A letter at 200 dots per inch, with bands of print: some 30 KB as Group 4.
Picture Letter() {
  Picture page = SamplePicture(1700, 2200);
  const auto lineLength = static_cast<ptrdiff_t>(page.LineLength());
  for (uint32_t y = 0; y < page.height; ++y) {
    if (y % 150 >= 10) std::fill_n(page.pixels.begin() + y * lineLength, lineLength, 0);
  }
  return page;
}

// Each of these returns the number of bytes that it moved.

size_t OursAppend(const std::string& path, const Picture& format,
                  const std::vector<Bytes>& strips) {
  std::remove(path.c_str());
  const StorageObject file(Pagestor());
  file.Set(SFI_FILENAME, AsParam(path.c_str()));
  size_t total = 0;
  for (int page = 1; page <= kPages; ++page) {
    if (AddPage(file, page, format, SFK_G4, strips) == SFE_NONE) total += strips.front().size();
  }
  return total;
}

size_t BaselineAppend(const std::string& path, const Picture& format, Bytes& strip) {
  std::remove(path.c_str());
  size_t total = 0;
  for (int page = 0; page < kPages; ++page) {
    const Tiff file = OpenTiff(path, "a");
    DescribePage(file.get(), format, kG4);
    total += TIFFWriteRawStrip(file.get(), 0, strip.data(), std::ssize(strip));
  }
  return total;
}

size_t OursRead(const std::string& path, int pages, uint16_t lineLength, Bytes& buffer) {
  const StorageObject file(Pagestor());
  file.Set(SFI_FILENAME, AsParam(path.c_str()));
  size_t total = 0;
  for (int page = 1; page <= pages; ++page) {
    OpenPage(file, SFM_OPENREAD, page);
    file.Send(SFM_SEEK, lineLength);
    size_t size = 0;
    for (StorageReply read; read.error == SFE_NONE || read.error == SFS_STRIPEND;) {
      read = file.Read(std::span(buffer).subspan(size));
      size += read.result;
    }
    file.Send(SFM_CLOSE);
    total += size;
  }
  return total;
}

size_t BaselineRead(const std::string& path, int pages, Bytes& buffer) {
  size_t total = 0;
  for (int page = 0; page < pages; ++page) {
    // "h" spares it the first page's directory.
    const Tiff file = OpenTiff(path, "rh");
    TIFFSetDirectory(file.get(), page);
    size_t size = 0;
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(file.get()); ++strip) {
      size += TIFFReadRawStrip(file.get(), strip, &buffer[size], -1);
    }
    total += size;
  }
  return total;
}

bench::Body Moving(size_t expected, const std::function<size_t()>& move) {
  return [=](benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state) {
      if (move() == expected) continue;
      state.SkipWithError("not every byte was moved");
      break;
    }
  };
}

int Run() {
  const TempRoot root;
  const std::string batch = root.path() + "/batch.tif";
  const std::string grown = root.path() + "/grown.tif";
  const Picture letter = Letter();
  std::vector<Bytes> strips = Encode(letter, kG4);
  const size_t batchSize = BaselineAppend(batch, letter, strips.front());
  const Picture grey = SamplePicture(5000, 5000, 8);
  Bytes buffer(grey.pixels.size());
  const auto largePage = [&](const std::string& layout, uint32_t rowsPerStrip) {
    const std::string path = root.path() + "/large" + std::to_string(rowsPerStrip) + ".tif";
    WritePage(OpenTiff(path, "w").get(), grey, {.rowsPerStrip = rowsPerStrip});
    return bench::Ratio{
        "pagestor: read a 25 MB uncompressed page in " + layout, 1.0,
        Moving(buffer.size(), [&, path] { return OursRead(path, 1, grey.LineLength(), buffer); }),
        Moving(buffer.size(), [&, path] { return BaselineRead(path, 1, buffer); })};
  };

  return bench::MeasureRatios({
      {"pagestor: read every page of a 500-page G4 file", 1.0,
       Moving(batchSize, [&] { return OursRead(batch, kPages, 0, buffer); }),
       Moving(batchSize, [&] { return BaselineRead(batch, kPages, buffer); })},
      {"pagestor: append 500 G4 pages", 1.0,
       Moving(batchSize, [&] { return OursAppend(grown, letter, strips); }),
       Moving(batchSize, [&] { return BaselineAppend(grown, letter, strips.front()); })},
      // libtiff copies from a mapping of the file. The filter reads, which costs a system call for
      // each message, but cannot kill its host when the file is cut short or the disk fails.
      largePage("one strip", grey.height),
      largePage("64 KB strips", kMaxStorageSize / grey.width),
      largePage("one-line strips", 1),
  });
}

}  // namespace
}  // namespace tarnel::test

int main() { return tarnel::test::Run(); }
