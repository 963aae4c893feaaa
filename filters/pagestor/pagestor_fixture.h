// The fixture of the TIFF filter's tests: an object that names a file, and files made by hand.
#pragma once

#include <map>

#include "filters/testing/host.h"
#include "platform/os/path.h"
#include "tests/support/sandbox.h"

namespace tarnel::test {

struct Entry {
  uint16_t type = TIFF_LONG;
  uint32_t count = 1;
  uint32_t value = 0;

  bool operator==(const Entry&) const = default;
};

// By tag.
using Entries = std::map<uint16_t, Entry>;

inline Entry Long(uint32_t value) { return {TIFF_LONG, 1, value}; }
inline Entry Short(uint32_t value) { return {TIFF_SHORT, 1, value}; }

template <typename... Numbers>
std::string Stored(Numbers... numbers) {
  return (std::string(reinterpret_cast<const char*>(&numbers), sizeof numbers) + ...);
}

class PagestorTest : public SandboxTest {
 protected:
  static constexpr const char* kName = "C:\\TARNEL\\Pages.tif";
  static constexpr uint32_t kDataAt = 8;

  PagestorTest() { tiff.Set(SFI_FILENAME, AsParam(kName)); }

  // A file of `data` at kDataAt and one directory: that of an uncompressed page of 16 by 4 pixels,
  // with `changes`. An entry of no type is left out.
  void Craft(Entries changes, const std::string& data = "abcdefgh", uint32_t next = 0) {
    changes.insert({{TIFFTAG_IMAGEWIDTH, Long(16)},
                    {TIFFTAG_IMAGELENGTH, Long(4)},
                    {TIFFTAG_STRIPOFFSETS, Long(kDataAt)},
                    {TIFFTAG_STRIPBYTECOUNTS, Long(8)}});
    std::erase_if(changes, [](const auto& change) { return change.second.type == TIFF_NOTYPE; });
    std::string file = "II" + Stored<uint16_t, uint32_t>(42, kDataAt + data.size()) + data;
    file += Stored<uint16_t>(changes.size());
    for (const auto& [tag, entry] : changes)
      file += Stored(tag, entry.type, entry.count, entry.value);
    PutFile(kName, file + Stored(next));
  }

  // Closes what was open.
  StorageError OpenToRead(intptr_t page = 1) {
    tiff.Send(SFM_CLOSE);
    return OpenPage(tiff, SFM_OPENREAD, page);
  }

  // The open page's data, with a "|" after each strip but the last.
  std::string ReadText(uint16_t lineLength, size_t blockSize = 100) {
    std::vector<Bytes> strips;
    const StorageError error = ReadStrips(tiff, lineLength, blockSize, strips);
    std::string text;
    for (const Bytes& strip : strips) text += std::string(strip.begin(), strip.end()) + '|';
    text.pop_back();
    return error ? text + " error " + std::to_string(error) : text;
  }

  std::string Text(StorageCode code) {
    std::array<char, 300> text{};
    tiff.Send(SFM_GETINFO, code, AsParam(text.data()), text.size());
    return text.data();
  }

  const std::string path = os::NativePath(kName);
  const StorageObject tiff{Pagestor()};
};

}  // namespace tarnel::test
