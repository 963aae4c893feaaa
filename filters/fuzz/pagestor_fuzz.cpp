// Takes its input for a TIFF file: reads its pages in every mode, also through a clone, then
// changes it. The input's last bytes also steer a page that is written as coded strips.
#include <cstdlib>
#include <fstream>

#include "filters/testing/host.h"
#include "platform/imaging/transfer.h"
#include "tests/support/temp_root.h"

namespace tarnel::test {
namespace {

constexpr int kPages = 3;
constexpr int kReadsPerPage = 40;
constexpr intptr_t kMaxDecodedBytes = 1 << 14;

// The block has exactly the size asked for, so that the sanitizer sees every overrun.
void ReadFrom(const StorageObject& tiff, uint16_t lineLength, intptr_t line, size_t blockSize) {
  tiff.Send(SFM_SEEK, lineLength, line);
  Bytes block(blockSize);
  for (int round = 0; round < kReadsPerPage; ++round) {
    const auto [count, status] = tiff.Read(block);
    if (count < 0 || count > std::ssize(block)) std::abort();
    if (status < 0 || status == SFS_END) break;
  }
}

void Decode(const StorageObject& tiff) {
  const StorageObject memory(Ramstor());
  OwnedSettings settings;
  GRXSETTINGSOPEN(settings.slot());
  GRXIMAGECOPY(tiff.handle(), memory.handle(), settings.get());
}

void ReadPage(const StorageObject& tiff) {
  std::array<char, 256> text;
  tiff.Send(SFM_GETINFO, SFI_DESCRIPTION, AsParam(text.data()), text.size());
  tiff.Get(SFI_PAGECOUNT);
  if (tiff.Get(SFI_DATASIZE).result > INT32_MAX) std::abort();
  const intptr_t length = tiff.Get(SFI_BYTESPERLINE).result;
  const intptr_t height = tiff.Get(SFI_HEIGHT).result;
  if (length > kMaxStorageSize || height > kMaxStorageSize) std::abort();
  for (const intptr_t line : {intptr_t{0}, height / 2}) {
    ReadFrom(tiff, 0, line, 600);
    ReadFrom(tiff, length, line, 3 * length + 1);
    ReadFrom(tiff, 7, line, 100);
  }
  if (length * height <= kMaxDecodedBytes) Decode(tiff);
}

// Gives zeros once it is used up.
struct Steering {
  std::span<const uint8_t> rest;

  uint8_t Byte() {
    if (rest.empty()) return 0;
    const uint8_t byte = rest.back();
    rest = rest.first(rest.size() - 1);
    return byte;
  }
};

// Writes the input's first bytes as the data of a new page, lines or coded strips, in blocks that
// the steering sizes and marks, and seeks now and then in between; then reads the page back. Now
// and then the page makes a file of its own.
void AddCodedPage(const StorageObject& tiff, std::span<const uint8_t> input,
                  const std::string& ownFile) {
  constexpr std::array kKeys = {SFK_G4, SFK_G3, SFK_G32D, SFK_CCITTRLE, SFK_PACKBITS, SFK_NONE};
  constexpr std::array kFlags = {SFE_NONE, SFS_STRIPEND, SFS_END};
  Steering steering{input.last(std::min<size_t>(input.size(), 16))};
  const uint8_t width = steering.Byte();
  const uint8_t height = steering.Byte();
  const uint8_t shape = steering.Byte();
  const Picture picture{width, height, static_cast<uint16_t>(shape & 1 ? 8 : 1)};
  const uint32_t key = kKeys[shape / 2 % kKeys.size()];
  if (SetFormat(tiff, picture, key)) return;
  tiff.Set(SFI_ROWSPERSTRIP, steering.Byte() % 8);
  const intptr_t page = steering.Byte() % (kPages + 1);
  if (steering.Byte() % 4 == 0) {
    std::remove(ownFile.c_str());
    tiff.Set(SFI_FILENAME, AsParam(ownFile.c_str()));
  }
  if (OpenPage(tiff, SFM_OPENWRITE, page) != SFE_NONE) return;
  const uint16_t lineLength = key == SFK_NONE ? picture.LineLength() : 0;
  tiff.Send(SFM_SEEK, lineLength);
  auto data = input.first(std::min<size_t>(input.size(), 512));
  while (!data.empty()) {
    const uint8_t block = steering.Byte();
    if (block % 5 == 4) {
      tiff.Send(SFM_SEEK, lineLength, steering.Byte());
      continue;
    }
    const auto piece = data.first(std::min<size_t>(data.size(), block / 4 + 1));
    data = data.subspan(piece.size());
    tiff.Write(piece, kFlags[block % kFlags.size()]);
  }
  if (tiff.Send(SFM_CLOSE).error == SFE_NONE && OpenPage(tiff, SFM_OPENREAD, page) == SFE_NONE) {
    ReadPage(tiff);
  }
  tiff.Send(SFM_CLOSE);
}

// A clone names the same file, and reads a page of its own.
void ReadThroughClone(const StorageObject& tiff, intptr_t page) {
  const StorageObject clone(Pagestor());
  if (STORAGECLONE(clone.handle(), tiff.handle()) != SFE_NONE) std::abort();
  if (OpenPage(clone, SFM_OPENREAD, page) == SFE_NONE) ReadPage(clone);
}

void Run(std::span<const uint8_t> input) {
  static const TempRoot root;
  static const std::string path = root.path() + "/input.tif";
  static const Picture added = SamplePicture(8, 2);
  std::remove(path.c_str());
  std::ofstream(path).write(reinterpret_cast<const char*>(input.data()), std::ssize(input));

  const StorageObject tiff(Pagestor());
  tiff.Set(SFI_FILENAME, AsParam(path.c_str()));
  for (int page = 1; page <= kPages; ++page) {
    if (OpenPage(tiff, SFM_OPENREAD, page) == SFE_NONE) ReadPage(tiff);
    // The source's page is still open.
    if (page == 1) ReadThroughClone(tiff, 1 + input.size() % kPages);
    tiff.Send(SFM_CLOSE);
  }
  AddPage(tiff, 1 + input.size() % kPages, added);
  AddCodedPage(tiff, input, root.path() + "/own.tif");
  tiff.Set(SFI_FILENAME, AsParam(path.c_str()));
  tiff.Send(SFM_DELETEPAGE, 1 + input.size() / kPages % kPages);
}

}  // namespace
}  // namespace tarnel::test

// The plug-ins are loaded first, so that libFuzzer counts their coverage from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarnel::test::Pagestor();
  tarnel::test::Ramstor();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarnel::test::Run({data, size});
  return 0;
}
