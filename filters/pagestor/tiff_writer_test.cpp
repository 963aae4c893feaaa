// libtiff reads what the filter writes.
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "filters/pagestor/pagestor_fixture.h"
#include "platform/os/file_system.h"
#include "tests/support/process.h"

namespace tarnel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

Picture Page(uint32_t seed) { return SamplePicture(50, 12, 1, 1, seed); }

// What a host writes of a page: its lines, or its coded strips, one after the other.
struct Stream {
  uint32_t key;
  uint32_t rows;  // Per strip.
  Bytes bytes;
  std::vector<size_t> ends;  // Of each line or strip.
  StorageError flag;         // Of a block that reaches an end.
  size_t blockSize;

  // What a seek gives with the line: lines move with their length, coded strips with 0.
  uint16_t SeekLength() const { return key == SFK_NONE ? blockSize : 0; }

  // Where line or strip `index` starts.
  size_t Start(size_t index) const { return index == 0 ? 0 : ends.at(index - 1); }

  // Bytes [from, to), in blocks that stop at the ends. The first failure ends it.
  StorageError Write(const StorageObject& object, size_t from, size_t to) const {
    while (from < to) {
      const size_t end = *std::ranges::upper_bound(ends, from);
      const size_t size = std::min({to, end, from + blockSize}) - from;
      const auto block = std::span(bytes).subspan(from, size);
      TARNEL_TRY(object.Write(block, from + size == end ? flag : SFE_NONE).error);
      from += size;
    }
    return SFE_NONE;
  }
};

Stream LinesOf(const Picture& picture, uint32_t rows = 0) {
  Stream lines{SFK_NONE, rows, picture.pixels, {}, SFE_NONE, picture.LineLength()};
  for (size_t end = lines.blockSize; end <= lines.bytes.size(); end += lines.blockSize)
    lines.ends.push_back(end);
  return lines;
}

// Group 4 or PackBits strips of `rows` lines, written in blocks of `blockSize` bytes.
Stream StripsOf(const Picture& picture, uint32_t rows, size_t blockSize, uint32_t key = SFK_G4) {
  const uint16_t compression = key == SFK_PACKBITS ? COMPRESSION_PACKBITS : COMPRESSION_CCITTFAX4;
  Stream coded{key, rows, {}, {}, SFS_STRIPEND, blockSize};
  for (const Bytes& strip : Encode(picture, {compression, rows})) {
    coded.bytes.insert(coded.bytes.end(), strip.begin(), strip.end());
    coded.ends.push_back(coded.bytes.size());
  }
  return coded;
}

// A bilevel page of 800 by 200 pixels, 100 bytes a line.
const Picture kTall = SamplePicture(800, 200, 1, 1, 7);

class TiffWriterTest : public PagestorTest {
 protected:
  // The entries of the first directory, in their order.
  std::vector<std::pair<uint16_t, Entry>> FirstEntries() {
    const std::string file = GetFile(kName);
    const auto number = [&](size_t at, size_t size) {
      uint32_t value = 0;
      std::memcpy(&value, &file.at(at), size);
      return value;
    };
    std::vector<std::pair<uint16_t, Entry>> entries;
    const size_t directory = number(4, 4);
    for (size_t at = directory + 2; entries.size() < number(directory, 2); at += 12) {
      entries.push_back({LowWord(number(at, 2)),
                         {LowWord(number(at + 2, 2)), number(at + 4, 4), number(at + 8, 4)}});
    }
    return entries;
  }

  Entry FirstEntry(uint16_t tag) {
    const auto entries = FirstEntries();
    return Entries(entries.begin(), entries.end())[tag];
  }

  std::vector<uint32_t> SubfileTypes() {
    std::vector<uint32_t> types;
    const Tiff judge = OpenTiff(path, "r");
    do {
      TIFFGetFieldDefaulted(judge.get(), TIFFTAG_SUBFILETYPE, &types.emplace_back());
    } while (TIFFReadDirectory(judge.get()));
    return types;
  }
};

TEST_F(TiffWriterTest, LaysOutANewFile) {
  SetCodes(tiff, {{SFI_XRES, 200}, {SFI_YRES, 100}, {SFI_DESCRIPTION, AsParam("A page")}});
  ASSERT_EQ(AddPage(tiff, 0, Page(1)), SFE_NONE);
  const std::vector<std::pair<uint16_t, Entry>> expected = {
      {254, Long(0)},     {256, Long(50)},    {257, Long(12)}, {258, Short(1)},
      {259, Short(1)},    {262, Short(0)},    {263, Short(1)}, {270, {2, 7, 668}},
      {273, Long(768)},   {277, Short(1)},    {278, Long(12)}, {279, Long(84)},
      {282, {5, 1, 760}}, {283, {5, 1, 752}}, {296, Short(2)}, {305, {2, 56, 696}},
      {306, {2, 20, 676}}};
  EXPECT_EQ(FirstEntries(), expected);

  const std::string file = GetFile(kName);
  EXPECT_EQ(file.size(), 768 + 84);
  EXPECT_EQ(file.substr(0, 8), std::string("II*\0\x08\0\0\0", 8));
  EXPECT_STREQ(&file[668], "A page");
  EXPECT_THAT(&file[676],
              ::testing::MatchesRegex("2[0-9]{3}(:[0-9]{2}){2} [0-9]{2}(:[0-9]{2}){2}"));
  EXPECT_STREQ(&file[696], "Varlo standard Multi-Page TIFF Storage Filter v2.01.000");
  EXPECT_EQ(file.substr(752, 16), Stored(100, 1, 200, 1));
}

TEST_F(TiffWriterTest, WritesLinesOfEveryDepthInAnyBlocks) {
  const struct {
    Picture picture;
    intptr_t rows;
    size_t blockSize;
    uint32_t strips;
  } cases[] = {
      {Page(1), 4, 7 * 5, 3},  // The last block ends its strip.
      {Page(2), 5, 10, 3},     // Blocks end within lines.
      {SamplePicture(33, 200, 8), 1, 1000, 200},
      {SamplePicture(21, 9, 8, 3), 100, 63, 1},
      {Page(3), 0, 7, 1},
      {SamplePicture(8, 20000), 0, 1, 1},  // More blocks than a page may have strips.
  };
  for (const auto& [picture, rows, blockSize, strips] : cases) {
    SCOPED_TRACE(rows);
    tiff.Send(SFM_DELETE);
    SetFormat(tiff, picture, SFK_NONE);
    tiff.Set(SFI_ROWSPERSTRIP, rows);
    ASSERT_EQ(tiff.Send(SFM_OPENWRITE), 0);
    tiff.Send(SFM_SEEK, picture.LineLength());
    // Every block is marked as the end of a strip, whatever the rows make of them.
    const std::span pixels(picture.pixels);
    for (const auto part : {pixels.first(14), pixels.subspan(14)}) {
      for (size_t at = 0; at < part.size(); at += blockSize) {
        const auto block = part.subspan(at, std::min(blockSize, part.size() - at));
        ASSERT_EQ(WriteBlocks(tiff, block, blockSize, SFS_STRIPEND), SFE_NONE) << at;
      }
    }
    EXPECT_EQ(tiff.Get(SFI_POSLOW), picture.height);
    ASSERT_EQ(tiff.Send(SFM_CLOSE), 0);
    EXPECT_THAT(ReadPages(path), ElementsAre(picture));
    EXPECT_EQ(FirstEntry(TIFFTAG_STRIPOFFSETS).count, strips);
  }
}

TEST_F(TiffWriterTest, WritesCodedStripsUnderEveryKey) {
  const std::pair<uint32_t, Coding> cases[] = {
      {SFK_G3, {COMPRESSION_CCITTFAX3, 4, GROUP3OPT_FILLBITS}},
      {SFK_G32D, {COMPRESSION_CCITTFAX3, 5, GROUP3OPT_2DENCODING}},
      {SFK_CCITTRLE, {COMPRESSION_CCITTRLE, 12}},
      {SFK_G4, {COMPRESSION_CCITTFAX4, 6}},
      {SFK_PACKBITS, {COMPRESSION_PACKBITS, 1}},
      {SFK_LZW, {COMPRESSION_LZW, 12}},
  };
  for (const auto& [key, coding] : cases) {
    SCOPED_TRACE(key);
    tiff.Send(SFM_DELETE);
    tiff.Set(SFI_ROWSPERSTRIP, coding.rowsPerStrip);
    const auto strips = Encode(Page(key), coding);
    ASSERT_EQ(AddPage(tiff, 0, Page(key), key, strips), SFE_NONE);
    EXPECT_THAT(ReadPages(path), ElementsAre(Page(key)));
    EXPECT_EQ(FirstEntry(TIFFTAG_STRIPBYTECOUNTS).count, strips.size());
    EXPECT_EQ(FirstEntry(TIFFTAG_GROUP3OPTIONS).value, coding.group3Options);
  }
}

// A host copies each page by the codes that reading it set; libtiff reads the copies as it reads
// the pages.
TEST_F(TiffWriterTest, CopiesPagesThatOtherReadersReadAlike) {
  // libtiff turns the bits of a page around in its own buffer only before it maps the file.
  const std::pair<Picture, Coding> pages[] = {
      {Page(2), {COMPRESSION_NONE, 5, 0, FILLORDER_LSB2MSB}},
      {Page(1), {COMPRESSION_NONE, 5}},
      {Page(3), {COMPRESSION_PACKBITS, 4}},
      {Page(4), {COMPRESSION_CCITTFAX4, UINT32_MAX, 0, FILLORDER_LSB2MSB}},
      {Page(5), {COMPRESSION_CCITTFAX3, 6, GROUP3OPT_FILLBITS}},
      {Page(6), {COMPRESSION_CCITTRLE, 5, 0, FILLORDER_LSB2MSB}},
      {Page(7), {COMPRESSION_CCITTRLE, UINT32_MAX}},
  };
  {
    const Tiff writer = OpenTiff(path, "w");
    for (const auto& [picture, coding] : pages)
      ASSERT_TRUE(WritePage(writer.get(), picture, coding));
  }
  constexpr const char* kCopy = "C:\\TARNEL\\Copy.tif";
  for (int page = 1; const auto& [picture, coding] : pages) {
    SCOPED_TRACE(page);
    tiff.Set(SFI_FILENAME, AsParam(kName));
    ASSERT_EQ(OpenToRead(page), SFE_NONE);
    const uint16_t lineLength = coding.compression == COMPRESSION_NONE ? picture.LineLength() : 0;
    std::vector<Bytes> strips;
    ASSERT_EQ(ReadStrips(tiff, lineLength, 1000, strips), SFE_NONE);
    tiff.Send(SFM_CLOSE);

    tiff.Set(SFI_FILENAME, AsParam(kCopy));
    ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, page++), SFE_NONE);
    tiff.Send(SFM_SEEK, lineLength);
    for (const Bytes& strip : strips) ASSERT_EQ(WriteBlocks(tiff, strip, 1000, SFS_STRIPEND), 0);
    ASSERT_EQ(tiff.Send(SFM_CLOSE), SFE_NONE);
  }
  EXPECT_EQ(ReadPages(os::NativePath(kCopy)), ReadPages(path));
  EXPECT_THAT(ReadPages(path), ::testing::SizeIs(std::size(pages)));

  // And the filter reads the copy as it reads the page.
  const StorageObject copy(Pagestor());
  copy.Set(SFI_FILENAME, AsParam(kCopy));
  tiff.Set(SFI_FILENAME, AsParam(kName));
  for (int page = 1; page <= std::ssize(pages); ++page) {
    ASSERT_EQ(OpenToRead(page), SFE_NONE);
    ASSERT_EQ(OpenPage(copy, SFM_OPENREAD, page), SFE_NONE);
    EXPECT_EQ(copy.Get(SFI_OPTIONS), tiff.Get(SFI_OPTIONS)) << page;
    copy.Send(SFM_CLOSE);
  }
}

TEST_F(TiffWriterTest, TurnsOptionsIntoTags) {
  const Coding reversed{.compression = COMPRESSION_CCITTFAX4, .fillOrder = FILLORDER_LSB2MSB};
  SetFormat(tiff, Page(1), SFK_G4);
  SetCodes(tiff,
           {{SFI_OPTIONS, SFO_BLACKISZERO | SFO_DITHERED}, {SFI_DESCRIPTION, AsParam("abc")}});
  tiff.Send(SFM_OPENWRITE);
  ASSERT_EQ(WriteBlocks(tiff, Encode(Page(1), reversed).front(), 9), SFE_NONE);
  ASSERT_EQ(tiff.Send(SFM_CLOSE), 0);
  EXPECT_THAT(ReadPages(path), ElementsAre(Page(1)));
  EXPECT_EQ(FirstEntry(TIFFTAG_PHOTOMETRIC), Short(1));
  EXPECT_EQ(FirstEntry(TIFFTAG_THRESHHOLDING), Short(2));
  EXPECT_EQ(FirstEntry(TIFFTAG_IMAGEDESCRIPTION), (Entry{2, 4, 0x636261}));
}

// Whatever the options say, bytes that were coded as bytes, and samples of more than one bit, are
// no bits in an order.
TEST_F(TiffWriterTest, WritesAnOrderOfBitsOnlyForBilevelPixels) {
  const struct {
    Picture picture;
    uint32_t key;
    Coding coding;
  } pages[] = {
      {Page(1), SFK_PACKBITS, {COMPRESSION_PACKBITS}},
      {Page(2), SFK_LZW, {COMPRESSION_LZW}},
      {SamplePicture(6, 5, 8), SFK_NONE, {}},
      {SamplePicture(6, 5, 8, 3), SFK_NONE, {}},
  };
  for (const auto& [picture, key, coding] : pages) {
    SCOPED_TRACE(key);
    tiff.Send(SFM_DELETE);
    SetFormat(tiff, picture, key);
    // The second are those of a new object.
    for (const intptr_t options : {intptr_t{0}, intptr_t{SFO_CCITTMSBFIRST}}) {
      tiff.Set(SFI_OPTIONS, options);
      ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, 9), SFE_NONE);
      tiff.Send(SFM_SEEK, key == SFK_NONE ? picture.LineLength() : 0);
      ASSERT_EQ(WriteBlocks(tiff, Encode(picture, coding).front(), 100), SFE_NONE);
      ASSERT_EQ(tiff.Send(SFM_CLOSE), 0);
    }
    EXPECT_THAT(ReadPages(path), ElementsAre(picture, picture));
  }
}

TEST_F(TiffWriterTest, WritesAColorMapOnlyForAPaletteThatWasSet) {
  const Picture picture = SamplePicture(9, 7, 8);
  tiff.Set(SFI_PALETTECOUNT, 256);
  ASSERT_EQ(AddPage(tiff, 0, picture), SFE_NONE);
  EXPECT_EQ(FirstEntry(TIFFTAG_PHOTOMETRIC), Short(PHOTOMETRIC_MINISBLACK));

  imaging::ColorTable palette{};
  palette[255] = {.blue = 0x10, .green = 0x80, .red = 0xFF};
  EXPECT_EQ(tiff.Set(SFI_PALETTE, AsParam(&palette)), 1024);
  ASSERT_EQ(AddPage(tiff, 1, picture), SFE_NONE);
  EXPECT_THAT(ReadPages(path), ElementsAre(picture, picture));
  EXPECT_EQ(FirstEntry(TIFFTAG_PHOTOMETRIC), Short(PHOTOMETRIC_PALETTE));
  const Tiff judge = OpenTiff(path, "r");
  std::array<uint16_t*, 3> map{};
  ASSERT_TRUE(TIFFGetField(judge.get(), TIFFTAG_COLORMAP, &map[0], &map[1], &map[2]));
  EXPECT_THAT((std::array{map[0][255], map[1][255], map[2][255]}),
              ElementsAre(0xFFFF, 0x8080, 0x1010));
}

TEST_F(TiffWriterTest, InsertsAndDeletesPagesAnywhere) {
  ASSERT_TRUE(WritePage(OpenTiff(path, "w").get(), Page(0)));
  tiff.Send(SFM_DELETEPAGE, 1);
  EXPECT_EQ(OpenToRead(), SFE_FAIL);

  // A positive step adds a page at that place, a negative one deletes it.
  std::vector<Picture> expected;
  uint32_t seed = 0;
  for (const int step : {3, 1, 99, 2, -2, -99, 0, -3, -1, 2, -2}) {
    SCOPED_TRACE(step);
    if (step > 0) {
      ASSERT_EQ(AddPage(tiff, step, Page(++seed)), SFE_NONE);
      expected.insert(expected.begin() + std::min<size_t>(step - 1, expected.size()), Page(seed));
    } else {
      ASSERT_EQ(tiff.Send(SFM_DELETEPAGE, -step), 0);
      if (step < 0 && -step <= std::ssize(expected)) expected.erase(expected.begin() - step - 1);
    }
    EXPECT_THAT(ReadPages(path), ElementsAreArray(expected));
    EXPECT_THAT(SubfileTypes(), ::testing::Each(expected.size() > 1 ? FILETYPE_PAGE : 0));
  }
}

// Pages of odd sizes: what lies behind their data would start on odd offsets.
TEST_F(TiffWriterTest, StartsDirectoriesAndTablesOnWordBoundaries) {
  const Picture odd = SamplePicture(3, 3, 8);
  ASSERT_EQ(AddPage(tiff, 0, odd), SFE_NONE);
  ASSERT_EQ(GetFile(kName).size() % 2, 1);
  ASSERT_EQ(AddPage(tiff, 2, odd), SFE_NONE);
  tiff.Set(SFI_ROWSPERSTRIP, 1);
  ASSERT_EQ(AddPage(tiff, 1, odd), SFE_NONE);
  EXPECT_THAT(ReadPages(path), ElementsAre(odd, odd, odd));
  const Tiff judge = OpenTiff(path, "r");
  do {
    EXPECT_EQ(TIFFCurrentDirOffset(judge.get()) % 2, 0);
  } while (TIFFReadDirectory(judge.get()));
  EXPECT_EQ(FirstEntry(TIFFTAG_STRIPOFFSETS).value % 2, 0);
  EXPECT_EQ(FirstEntry(TIFFTAG_STRIPBYTECOUNTS).value % 2, 0);
}

TEST_F(TiffWriterTest, LeavesAloneAFileThatItCannotChangeSoundly) {
  const auto expectRefusal = [&](StorageError error) {
    const std::string before = GetFile(kName);
    for (const uint16_t page : {1, 9}) {
      EXPECT_EQ(OpenPage(tiff, SFM_OPENWRITE, page), error);
      EXPECT_EQ(tiff.Send(SFM_DELETEPAGE, page), error);
    }
    EXPECT_EQ(GetFile(kName), before);
  };
  ASSERT_TRUE(WritePage(OpenTiff(path, "wb").get(), Page(0)));
  expectRefusal(SFE_NOTSUPPORTED);
  Craft({}, "", kDataAt);
  expectRefusal(SFE_BADFILE);
  PutFile(kName, "no TIFF file");
  expectRefusal(SFE_BADFILE);

  Craft({});
  std::filesystem::resize_file(path, UINT32_MAX - 100);
  EXPECT_EQ(OpenPage(tiff, SFM_OPENWRITE, 2), SFE_NOTSUPPORTED);
}

// Whatever stops a page on its way, the file keeps the pages that it had, and no other.
TEST_F(TiffWriterTest, AFailedOrInterruptedPageLeavesTheEarlierOnes) {
  ASSERT_EQ(AddPage(tiff, 0, Page(1)), SFE_NONE);
  ASSERT_EQ(AddPage(tiff, 2, Page(2)), SFE_NONE);
  const auto expectTheEarlierPages = [&] {
    EXPECT_THAT(ReadPages(path), ElementsAre(Page(1), Page(2)));
    EXPECT_EQ(TIFFNumberOfDirectories(OpenTiff(path, "r").get()), 2);
  };
  // The disk is full `room` bytes behind the end of the file. The host closes the page that fails,
  // or only destroys the object.
  const auto addToFullDisk = [](const char* name, int place, rlim_t room, bool closes) {
    const rlim_t size = os::Exists(name) ? std::filesystem::file_size(os::NativePath(name)) : 0;
    return Process::Fork([=] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{size + room, size + room};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             const StorageObject writer(Pagestor());
             writer.Set(SFI_FILENAME, AsParam(name));
             if (AddPage(writer, place, SamplePicture(800, 100)) != SFE_WRITE) return 1;
             return closes && writer.Send(SFM_CLOSE) != SFE_WRITE ? 2 : 0;
           })
        .Wait();
  };
  for (const int place : {1, 2, 3}) {
    SCOPED_TRACE(place);
    // Before the directory's block, or within the page's data, when the directory would still fit.
    for (const rlim_t room : {100, 2000}) {
      for (const bool closes : {true, false}) {
        EXPECT_EQ(addToFullDisk(kName, place, room, closes), 0) << room << ' ' << closes;
        expectTheEarlierPages();
      }
    }

    // Too many coded strips. A page that lost data takes no more.
    const Bytes byte(1);
    tiff.Set(SFI_COMPRESSION, SFK_G4);
    ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, place), SFE_NONE);
    tiff.Send(SFM_SEEK, 0);
    for (int strip = 0; strip < 16384; ++strip) ASSERT_EQ(tiff.Write(byte, SFS_STRIPEND), 1);
    EXPECT_EQ(tiff.Write(byte), SFE_NOTSUPPORTED);
    EXPECT_EQ(tiff.Write(byte, SFS_STRIPEND), SFE_NOTSUPPORTED);
    EXPECT_EQ(tiff.Send(SFM_CLOSE), SFE_NOTSUPPORTED);
    expectTheEarlierPages();

    auto killed = Process::Fork([&] {
      OpenPage(tiff, SFM_OPENWRITE, place);
      return tiff.Write(Page(3).pixels).error || std::raise(SIGKILL);
    });
    EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
    expectTheEarlierPages();
  }
  ASSERT_EQ(AddPage(tiff, 3, Page(3)), SFE_NONE);
  EXPECT_THAT(ReadPages(path), ElementsAre(Page(1), Page(2), Page(3)));

  // A file that was made for the page holds nothing else, and goes with it.
  constexpr const char* kNew = "C:\\TARNEL\\New.tif";
  for (const rlim_t room : {0, 100, 2000}) {
    EXPECT_EQ(addToFullDisk(kNew, 1, room, false), 0) << room;
    EXPECT_FALSE(os::Exists(kNew)) << room;
  }
}

// A page joins only with each of its lines in its place, wherever the host seeks while it writes.
TEST_F(TiffWriterTest, ASeekWhileWritingNamesTheLineThatTheNextWriteIs) {
  const Picture earlier = SamplePicture(800, 200, 1, 1, 8);
  Picture mixed = kTall;
  std::copy_n(earlier.pixels.begin(), 50 * 100, mixed.pixels.begin());
  const Picture grey = SamplePicture(10, 20, 8);
  const Picture colour = SamplePicture(10, 20, 8, 3);
  const Stream lines = LinesOf(kTall);
  const Stream other = LinesOf(earlier);
  const Stream stripsOfLines = LinesOf(kTall, 25);
  const Stream greyLines = LinesOf(grey);
  const Stream colourLines = LinesOf(colour);
  const Stream coded = StripsOf(kTall, 25, 16);
  const Stream packed = StripsOf(kTall, 25, 16, SFK_PACKBITS);
  const size_t midStrip3 = coded.Start(3) + 20;
  const size_t midPacked3 = packed.Start(3) + 20;
  const auto line = [](size_t y) { return y * 100; };
  const auto strip = [&](size_t index) { return coded.Start(index); };

  constexpr intptr_t kRead = -2;
  struct Step {
    // A seek to this line; else a write of bytes [from, to), or with kRead the reads up to the end,
    // which give them.
    intptr_t seek = -1;
    size_t from = 0;
    size_t to = 0;
    StorageError error = SFE_NONE;
    const Stream* source = nullptr;  // When it is not the page's own.
  };
  const struct {
    const Stream* stream;
    std::vector<Step> steps;
    StorageError closed = SFE_NONE;
    const Picture* page = &kTall;  // As libtiff reads it, when it joins.
  } cases[] = {
      // A seek to the line that the writing has reached goes on; one to an earlier line writes it
      // again, and one to line 0 starts afresh.
      {&lines, {{-1, 0, line(50)}, {50}, {-1, line(50), line(200)}}},
      {&lines, {{-1, 0, line(100), {}, &other}, {50}, {-1, line(50), line(200)}}, {}, &mixed},
      {&lines, {{-1, 0, line(100), {}, &other}, {0}, {-1, 0, line(200)}}},
      {&lines, {{-1, 0, line(50) + 30}, {50}, {-1, line(50), line(200)}}},
      {&coded, {{-1, 0, strip(3)}, {75}, {-1, strip(3), strip(8)}}},
      {&coded, {{-1, 0, strip(5)}, {25}, {-1, strip(1), strip(8)}}},
      {&coded, {{-1, 0, midStrip3}, {75}, {-1, midStrip3, strip(8)}}},
      // A line beyond those written cannot be placed, and a page that lacks lines, or has a strip
      // that holds none, fails.
      {&lines,
       {{-1, 0, line(50)}, {60}, {-1, line(60), line(200), SFE_BADPOSITION}},
       SFE_TRUNCATED},
      {&lines, {{50}, {-1, line(50), line(200), SFE_BADPOSITION}}, SFE_TRUNCATED},
      {&lines, {{-1, 0, line(199)}}, SFE_TRUNCATED},
      {&coded,
       {{-1, 0, strip(3)}, {150}, {-1, strip(6), strip(8), SFE_BADPOSITION}},
       SFE_TRUNCATED},
      {&coded, {{-1, 0, strip(7)}}, SFE_TRUNCATED},
      {&coded, {{-1, 0, strip(8)}, {-1, strip(7), strip(8)}}, SFE_BADDATA},
      // A read gives the whole lines that the data holds, and ends where they end, with the
      // position at the line that the next write is.
      {&greyLines,
       {{-1, 0, 100}, {3}, {-1, 30, 40}, {0}, {kRead, 0, 40, SFS_END}, {-1, 40, 200}},
       {},
       &grey},
      {&colourLines, {{-1, 0, 95}, {1}, {kRead, 30, 90, SFS_END}, {-1, 90, 600}}, {}, &colour},
      {&lines,
       {{-1, 0, line(1) + 50}, {0}, {kRead, 0, line(1), SFS_END}, {-1, line(1), line(200)}}},
      {&lines, {{kRead, 0, 0, SFS_END}, {-1, 0, line(200)}}},
      {&stripsOfLines,
       {{-1, 0, line(60) + 50}, {0}, {kRead, 0, line(60), SFS_END}, {-1, line(60), line(200)}}},
      {&coded, {{-1, 0, midStrip3}, {0}, {kRead, 0, strip(3), SFS_END}, {-1, midStrip3, strip(8)}}},
      {&packed,
       {{-1, 0, midPacked3},
        {0, 0, 0, {}, &lines},
        {kRead, 0, line(75), SFS_END, &lines},
        {75},
        {-1, midPacked3, packed.Start(8)}}},
      // A seek that is refused changes nothing.
      {&lines,
       {{-1, 0, line(1) + 50}, {70000, 0, 0, SFE_BADPOSITION}, {-1, line(1) + 50, line(200)}}},
      {&lines,
       {{-1, 0, line(50) + 30}, {0, 0, 0, SFE_BADMODE, &coded}, {-1, line(50) + 30, line(200)}}},
      {&coded, {{-1, 0, midStrip3}, {75, 0, 0, SFE_BADMODE, &lines}, {-1, midStrip3, strip(8)}}},
  };
  for (int index = 0; const auto& [stream, steps, closed, page] : cases) {
    SCOPED_TRACE(index++);
    tiff.Send(SFM_DELETE);
    ASSERT_EQ(AddPage(tiff, 0, Page(1)), SFE_NONE);
    SetFormat(tiff, *page, stream->key);
    tiff.Set(SFI_ROWSPERSTRIP, stream->rows);
    ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, 2), SFE_NONE);
    tiff.Send(SFM_SEEK, stream->SeekLength(), 0);
    for (const auto& [seek, from, to, error, source] : steps) {
      const Stream& step = source ? *source : *stream;
      if (seek >= 0) {
        const StorageReply reply = tiff.Send(SFM_SEEK, step.SeekLength(), seek);
        EXPECT_EQ(reply, StorageReply(error ? reply.result : seek, error)) << "seek " << seek;
      } else if (seek == kRead) {
        Bytes block(step.blockSize);
        Bytes read;
        StorageReply reply;
        do {
          reply = tiff.Read(block);
          read.insert(read.end(), block.begin(),
                      block.begin() + std::max<intptr_t>(reply.result, 0));
        } while ((reply.result > 0 && reply.error == SFE_NONE) || reply.error == SFS_STRIPEND);
        EXPECT_EQ(reply.error, error) << "read";
        EXPECT_EQ(read, Bytes(step.bytes.begin() + from, step.bytes.begin() + to)) << "read";
      } else {
        EXPECT_EQ(step.Write(tiff, from, to), error) << from << " to " << to;
      }
    }
    EXPECT_EQ(tiff.Send(SFM_CLOSE).error, closed);
    std::vector<Picture> expected = {Page(1)};
    if (closed == SFE_NONE) expected.push_back(*page);
    EXPECT_EQ(ReadPages(path), expected);
    EXPECT_EQ(TIFFNumberOfDirectories(OpenTiff(path, "r").get()), expected.size());
  }
}

// The host lifts the limit of a full disk, seeks to the line that failed, and goes on.
TEST_F(TiffWriterTest, AWriteThatFailedCanBeMadeAgainInItsPlace) {
  for (const uint32_t seed : {1, 2, 3}) ASSERT_EQ(AddPage(tiff, 4, Page(seed)), SFE_NONE);
  std::vector<Picture> expected = {Page(1), Page(2), Page(3)};
  const Stream lines = LinesOf(kTall);
  const Stream coded = StripsOf(kTall, 25, 16);
  // The disk is full within line 50, or within strip 3 a few blocks after its start.
  for (const auto& [stream, line, index] : {std::tuple{&lines, 50, 50}, {&coded, 75, 3}}) {
    SCOPED_TRACE(stream->key);
    const size_t resumeAt = stream->Start(index);
    const rlim_t size = std::filesystem::file_size(path);
    auto writer = Process::Fork([&, stream = stream, line = line] {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      const rlim_t hard = limit.rlim_max;
      constexpr rlim_t kDirectoryBlock = 760;  // The data starts behind it.
      limit.rlim_cur = size + 1 + kDirectoryBlock + resumeAt + 40;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SetFormat(tiff, kTall, stream->key);
      tiff.Set(SFI_ROWSPERSTRIP, stream->rows);
      OpenPage(tiff, SFM_OPENWRITE, 9);
      tiff.Send(SFM_SEEK, stream->SeekLength(), 0);
      if (stream->Write(tiff, 0, stream->bytes.size()) != SFE_WRITE) return 1;
      if (stream->Write(tiff, resumeAt, stream->bytes.size()) != SFE_WRITE) return 2;
      limit.rlim_cur = hard;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      if (tiff.Send(SFM_SEEK, stream->SeekLength(), line) != StorageReply(line)) return 3;
      if (stream->Write(tiff, resumeAt, stream->bytes.size()) != SFE_NONE) return 4;
      return tiff.Send(SFM_CLOSE).error == SFE_NONE ? 0 : 5;
    });
    EXPECT_EQ(writer.Wait(), 0);
    expected.push_back(kTall);
    EXPECT_EQ(ReadPages(path), expected);
  }
}

TEST_F(TiffWriterTest, RefusesWritesThatWouldStoreSomethingWrong) {
  const Bytes data(8);
  Craft({{TIFFTAG_COMPRESSION, Short(COMPRESSION_CCITTFAX4)}});
  const std::string before = GetFile(kName);
  tiff.Set(SFI_ACCESS, kAccessReadWrite);
  ASSERT_EQ(OpenToRead(), SFE_NONE);
  EXPECT_EQ(tiff.Write(data), SFE_WRITE);
  tiff.Send(SFM_CLOSE);

  ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, 2), SFE_NONE);
  tiff.Set(SFI_COMPRESSION, SFK_NONE);
  ASSERT_EQ(tiff.Send(SFM_SEEK, 2), 0);
  tiff.Set(SFI_BYTESPERLINE, 0);
  for (const auto& [key, error] : {std::pair{SFK_G4, SFE_BADMODE},
                                   {SFK_PACKBITS, SFE_NOTSUPPORTED},
                                   {SFK_CCITTRLE, SFE_NOTSUPPORTED},
                                   {SFK_NONE, SFE_NULLPOINTER}}) {
    tiff.Set(SFI_COMPRESSION, key);
    EXPECT_EQ(tiff.Write(data), error) << key;
  }
  tiff.Set(SFI_WIDTH, 65536);
  EXPECT_EQ(tiff.Send(SFM_CLOSE), SFE_BADVALUE);

  // Lines longer than the width makes them would all be out of their places.
  SetFormat(tiff, Page(1), SFK_NONE);
  tiff.Set(SFI_BYTESPERLINE, Page(1).LineLength() + 1);
  ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, 2), SFE_NONE);
  tiff.Send(SFM_SEEK, Page(1).LineLength() + 1);
  ASSERT_EQ(WriteBlocks(tiff, Bytes(Page(1).height * (Page(1).LineLength() + 1)), 100), 0);
  EXPECT_EQ(tiff.Send(SFM_CLOSE), SFE_BADLINELEN);
  EXPECT_EQ(GetFile(kName).substr(0, before.size()), before);  // The lines lie behind, unlinked.
}

TEST_F(TiffWriterTest, ASeekStartsTheDataAfreshAndStripsAreLimited) {
  const Bytes byte(1);
  tiff.Send(SFM_OPENWRITE);
  for (int strip = 0; strip < 16384; ++strip) ASSERT_EQ(tiff.Write(byte, SFS_STRIPEND), 1);
  EXPECT_EQ(tiff.Write(byte), SFE_NOTSUPPORTED);
  tiff.Send(SFM_SEEK);
  EXPECT_EQ(tiff.Write({}, SFS_STRIPEND), 0);
  EXPECT_EQ(tiff.Write(byte), 1);
  ASSERT_EQ(tiff.Send(SFM_CLOSE), 0);
  EXPECT_EQ(FirstEntry(TIFFTAG_STRIPOFFSETS), Long(768));
  EXPECT_EQ(FirstEntry(TIFFTAG_STRIPBYTECOUNTS), Long(1));
}

}  // namespace
}  // namespace tarnel::test
