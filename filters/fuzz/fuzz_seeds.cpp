// Writes sound inputs for the fuzzers to start from: fuzz_seeds PAGESTOR-FOLDER RAMSTOR-FOLDER
#include <bit>
#include <fstream>

#include "filters/fuzz/ramstor_steps.h"
#include "filters/testing/host.h"
#include "tests/support/temp_root.h"

namespace tarnel::test {
namespace {

// `key` names the compression to the filters and `coding` names it to libtiff. The two must agree,
// or a seed's data would not be what its key says.
struct Sample {
  Picture picture;
  uint32_t key;
  Coding coding;
};

std::vector<Sample> Samples() {
  // Lines of 45 pixels end inside a byte: 45 bits take 6 bytes and leave 3 bits over.
  const Picture bilevel = SamplePicture(45, 9);
  return {{bilevel, SFK_G4, {COMPRESSION_CCITTFAX4}},
          {bilevel, SFK_G3, {COMPRESSION_CCITTFAX3}},
          {bilevel, SFK_G32D, {COMPRESSION_CCITTFAX3, UINT32_MAX, GROUP3OPT_2DENCODING}},
          {bilevel, SFK_CCITTRLE, {COMPRESSION_CCITTRLE}},
          {bilevel, SFK_NONE, {COMPRESSION_NONE}},
          {SamplePicture(9, 7, 8), SFK_PACKBITS, {COMPRESSION_PACKBITS}},
          {SamplePicture(5, 7, 8, 3), SFK_LZW, {COMPRESSION_LZW}}};
}

// Writes two pages, the first in a single strip and the second in strips of 2 rows, where 9 rows
// make 5 strips. `sample` is a copy because its coding changes on the way.
void WriteTiffSeed(const std::string& path, const char* mode, Sample sample) {
  std::array<uint16_t, 256> levels{};
  const Tiff tiff = OpenTiff(path, mode);
  for (const uint32_t rows : {UINT32_MAX, 2U}) {
    sample.coding.rowsPerStrip = rows;
    TIFFSetField(tiff.get(), TIFFTAG_SUBFILETYPE, 0);
    // 78.74 dots per centimetre are 200 per inch.
    TIFFSetField(tiff.get(), TIFFTAG_XRESOLUTION, 78.74);
    TIFFSetField(tiff.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEDESCRIPTION, "A seed");
    if (rows == 2 && sample.key == SFK_PACKBITS) {
      // libtiff takes the colour map's length from the bits per sample, so these must be set
      // first: 8 bits mean 256 entries for each colour.
      TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
      TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
      TIFFSetField(tiff.get(), TIFFTAG_COLORMAP, levels.data(), levels.data(), levels.data());
    }
    WritePage(tiff.get(), sample.picture, sample.coding);
  }
}

// A step is its code in one byte, its numbers in 16 bits each, low byte first, and then raw data:
// 300 goes as 2C 01. Nothing marks where a step ends, so its numbers must be just those that its
// reader expects.
class StepFile {
 public:
  explicit StepFile(const std::string& path) : out_(path) {}

  void Add(RamStep step, std::initializer_list<size_t> numbers, const Bytes& data = {}) {
    out_.put(static_cast<char>(step));
    for (const size_t number : numbers) {
      out_.put(static_cast<char>(number)).put(static_cast<char>(number >> 8));
    }
    out_.write(reinterpret_cast<const char*>(data.data()), std::ssize(data));
  }

  void AddAllForms() {
    for (size_t form = 0; form < 7; ++form) Add(kStepGetForm, {form});
  }

 private:
  std::ofstream out_;
};

void WriteStreamSeed(const std::string& path, const Picture& picture, uint32_t key,
                     const Bytes& data) {
  StepFile steps(path);
  steps.Add(kStepFormat, {picture.width, picture.height, picture.bits, picture.samples});
  // The key is a single bit and goes as its position: 8 becomes 3.
  steps.Add(kStepKey, {static_cast<size_t>(std::countr_zero(key))});
  steps.Add(kStepSet, {0, SFO_MSBFIRST | SFO_CCITTMSBFIRST});
  steps.Add(kStepSeek, {picture.LineLength()});
  steps.Add(kStepWrite, {SFS_END, data.size()}, data);
  steps.AddAllForms();
}

void WriteSeeds(const std::string& tiffFolder, const std::string& ramFolder) {
  const TempRoot root;
  for (const Sample& sample : Samples()) {
    const std::string name = "/seed-" + std::to_string(sample.key);
    // "wl" makes a little-endian file and "wb" a big-endian one, whatever the machine.
    WriteTiffSeed(tiffFolder + name + "-ii", "wl", sample);
    WriteTiffSeed(tiffFolder + name + "-mm", "wb", sample);
    WriteStreamSeed(ramFolder + name, sample.picture, sample.key,
                    Encode(sample.picture, sample.coding).front());

    const imaging::ColorTable colors = imaging::GreyRamp();
    // The table has only two colours, for the 8-bit samples too.
    const Bytes packed = PackedBitmap(sample.picture, std::span(colors).first(2));
    StepFile steps(ramFolder + name + "-packed");
    steps.Add(kStepSetPacked, {packed.size()}, packed);
    steps.AddAllForms();
  }
  const Picture indexed = SamplePicture(9, 4, 8);
  StepFile steps(ramFolder + "/seed-bitmap");
  steps.Add(kStepContext, {1});
  steps.Add(kStepPaletteHandle, {1});
  steps.Add(kStepPaletteCount, {256});
  steps.Add(kStepSetBitmap, {indexed.width, indexed.height, 2, BitmapRows(indexed).size()},
            BitmapRows(indexed));
  steps.Add(kStepPalette, {4}, {1, 2, 3, 0});
  steps.AddAllForms();
  // The third row's 30 and 40 lie beyond the width of 20.
  WriteStreamSeed(ramFolder + "/seed-runs", {20, 3}, SFK_RUNS,
                  RunStream({{3, 9, 20}, {0, 20}, {5, 30, 40}}));
}

}  // namespace
}  // namespace tarnel::test

int main(int argc, char** argv) {
  // Both folders must exist already, since opening a file for writing does not create them.
  if (argc != 3) return 2;
  tarnel::test::WriteSeeds(argv[1], argv[2]);
}
