// The filter reads what libtiff writes, and survives what nobody should.
#include "filters/pagestor/pagestor_fixture.h"

namespace tarnel::test {
namespace {

using imaging::RgbQuad;

constexpr Entry kAbsent{TIFF_NOTYPE};

// Drops the strip boundaries, so that pixels and sizes compare alike however the file divides
// them.
Bytes Joined(const std::vector<Bytes>& strips) {
  Bytes all;
  for (const Bytes& strip : strips) all.insert(all.end(), strip.begin(), strip.end());
  return all;
}

class TiffReaderTest : public PagestorTest {
 protected:
  void ExpectCodes(Codes codes) {
    for (const auto& [code, value] : codes) EXPECT_EQ(tiff.Get(code), value) << "code " << code;
  }

  RgbQuad Color(size_t index) {
    imaging::ColorTable palette;
    tiff.Send(SFM_GETINFO, SFI_PALETTE, AsParam(&palette));
    return palette[index];
  }
};

class ByteOrderTest : public TiffReaderTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the mode that libtiff opens the file with: "wl" writes little-endian, "wb"
// big-endian. It also serves as the name of the test instance.
INSTANTIATE_TEST_SUITE_P(, ByteOrderTest, ::testing::Values("wl", "wb"),
                         [](const auto& test) { return test.param; });

// libtiff writes one page per case, then reads back the raw strips as the measure for what the
// filter gives.
TEST_P(ByteOrderTest, ReadsEveryKindOfPage) {
  const Picture bilevel = SamplePicture(301, 40);
  const struct {
    Picture picture;
    Coding coding;
    intptr_t key;
    intptr_t options;
  } pages[] = {
      {bilevel, {COMPRESSION_NONE}, SFK_NONE, 2},
      {bilevel, {COMPRESSION_NONE, 20}, SFK_NONE, 2},  // Both byte counts fit into their entry.
      {SamplePicture(700, 11, 8), {COMPRESSION_NONE, 3}, SFK_NONE, 2},
      {SamplePicture(90, 9, 8, 3), {COMPRESSION_PACKBITS, 4}, SFK_PACKBITS, 2},
      {bilevel, {COMPRESSION_PACKBITS}, SFK_PACKBITS, 2},
      {bilevel, {COMPRESSION_CCITTRLE, 16}, SFK_CCITTRLE, 8},
      {bilevel, {COMPRESSION_CCITTFAX3, 7, GROUP3OPT_FILLBITS}, SFK_G3, 0x40008},
      {bilevel, {COMPRESSION_CCITTFAX3, 40, GROUP3OPT_2DENCODING}, SFK_G32D, 8},
      {bilevel, {COMPRESSION_CCITTFAX4, UINT32_MAX, 0, FILLORDER_LSB2MSB}, SFK_G4, 0},
  };
  {
    // The writer lives in a block of its own, so that the file is complete and closed before
    // anything reads it.
    const Tiff writer = OpenTiff(path, GetParam());
    for (const auto& page : pages) ASSERT_TRUE(WritePage(writer.get(), page.picture, page.coding));
  }
  // The "c" turns off libtiff's chopping of a single uncompressed strip into smaller ones, so the
  // judge sees the strips as they are stored.
  const Tiff judge = OpenTiff(path, "rc");
  for (int number = 1; const auto& [picture, coding, key, options] : pages) {
    SCOPED_TRACE(number);
    const std::vector<Bytes> stored = RawStrips(judge.get());
    // Moves the judge on to the next page, so it has to come after this page's raw strips are
    // taken. Behind the last page it fails, which does no harm.
    TIFFReadDirectory(judge.get());
    ASSERT_EQ(OpenToRead(number++), SFE_NONE);
    // The remainder turns UINT32_MAX, libtiff's way to say "one strip", into the 0 that the filter
    // reports for it; other values, such as 20, stay as they are.
    ExpectCodes({{SFI_PAGECOUNT, std::size(pages)},
                 {SFI_WIDTH, picture.width},
                 {SFI_HEIGHT, picture.height},
                 {SFI_BITS, picture.bits},
                 {SFI_SAMPLES, picture.samples},
                 {SFI_BYTESPERLINE, picture.LineLength()},
                 {SFI_ROWSPERSTRIP, coding.rowsPerStrip % UINT32_MAX},
                 {SFI_COMPRESSION, key},
                 {SFI_OPTIONS, options},
                 {SFI_DATASIZE, Joined(stored).size()},
                 {SFI_POSLOW, 0}});
    std::vector<Bytes> strips;
    // 750 bytes hold one line of the 700-byte page but not two, so a read has to stop at a whole
    // line. 65535 is more than a whole strip of these pages takes.
    for (const size_t blockSize : {750, 65535}) {
      // Line length 0 asks for raw strips, which the filter refuses for uncompressed pages.
      if (key != SFK_NONE) {
        EXPECT_EQ(ReadStrips(tiff, 0, blockSize, strips), SFE_NONE);
        EXPECT_EQ(strips, stored);
      }
      // Lines of pixels come from uncompressed and PackBits pages alone; PackBits is the one
      // coding here that can be read both ways.
      if (key == SFK_NONE || key == SFK_PACKBITS) {
        EXPECT_EQ(ReadStrips(tiff, picture.LineLength(), blockSize, strips), SFE_NONE);
        EXPECT_EQ(Joined(strips), picture.pixels);
      }
    }
  }
}

TEST_P(ByteOrderTest, ReadsAttributesAndLeavesNoneToTheNextPage) {
  std::array<std::array<uint16_t, 256>, 3> map{};
  // A level has 16 bits, of which the palette keeps the high byte: 0x12FF becomes 0x12, not 0x13.
  // The three values differ, so that swapped planes would show.
  map[0][9] = 0xAB00, map[1][9] = 0x12FF, map[2][9] = 0x3456;
  {
    const Tiff writer = OpenTiff(path, GetParam());
    // Has to precede the ColorMap: libtiff copies 1 << BitsPerSample levels from each array at
    // that call, here 256, but 2 with the default of one bit.
    TIFFSetField(writer.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(writer.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(writer.get(), TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    TIFFSetField(writer.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    TIFFSetField(writer.get(), TIFFTAG_XRESOLUTION, 78.74);
    TIFFSetField(writer.get(), TIFFTAG_YRESOLUTION, 118.11);
    TIFFSetField(writer.get(), TIFFTAG_IMAGEDESCRIPTION, std::string(400, 'd').c_str());
    WritePage(writer.get(), SamplePicture(8, 8, 8));
    TIFFSetField(writer.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(writer.get(), TIFFTAG_THRESHHOLDING, THRESHHOLD_HALFTONE);
    TIFFSetField(writer.get(), TIFFTAG_XRESOLUTION, 204.9);
    TIFFSetField(writer.get(), TIFFTAG_YPOSITION, 3.0);
    TIFFSetField(writer.get(), TIFFTAG_IMAGEDESCRIPTION, "abc");
    WritePage(writer.get(), SamplePicture(8, 8));
    TIFFSetField(writer.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    WritePage(writer.get(), SamplePicture(8, 8, 8));
  }
  ASSERT_EQ(OpenToRead(1), SFE_NONE);
  // Dots per centimeter come as dots per inch: 78.74 * 2.54 = 199.9996 gives 200, and 118.11 *
  // 2.54 = 299.9994 gives 300. The unit code itself stays 3.
  ExpectCodes({{SFI_RESUNIT, 3}, {SFI_XRES, 200}, {SFI_YRES, 300}, {SFI_PALETTECOUNT, 256}});
  EXPECT_EQ(Color(9), (RgbQuad{0x34, 0x12, 0xAB}));
  // Of the 400 characters written, 255 arrive.
  EXPECT_EQ(Text(SFI_DESCRIPTION), std::string(255, 'd'));

  ASSERT_EQ(OpenToRead(2), SFE_NONE);
  // This page names no unit, no vertical resolution and no ColorMap, so it must show the defaults
  // and not what page 1 left. Its 204.9 is in inches already and loses its fraction.
  ExpectCodes({{SFI_RESUNIT, 2},
               {SFI_XRES, 204},
               {SFI_YRES, 0},
               {SFI_YPOS, 3},
               {SFI_PALETTECOUNT, 0},
               {SFI_OPTIONS, SFO_DITHERED | SFO_MSBFIRST | SFO_BLACKISZERO}});
  EXPECT_EQ(Text(SFI_DESCRIPTION), "abc");

  ASSERT_EQ(OpenToRead(3), SFE_NONE);
  // An 8-bit page with white at 0 gets a falling gray palette: 255 - 9 = 246.
  EXPECT_EQ(Color(9), (RgbQuad{246, 246, 246}));
  EXPECT_EQ(Text(SFI_DESCRIPTION), "");

  // Page 3 has no description of its own. The "abc" of page 2 must be gone, but a text that the
  // caller has set outlasts the opening.
  tiff.Set(SFI_DESCRIPTION, AsParam("The caller's"));
  ASSERT_EQ(OpenToRead(3), SFE_NONE);
  EXPECT_EQ(Text(SFI_DESCRIPTION), "The caller's");
}

// Which pixel is black: a bilevel palette page tells it by its ColorMap, any other by its
// PhotometricInterpretation.
TEST_P(ByteOrderTest, FindsTheBlackOfABilevelPage) {
  using Levels = std::array<uint16_t, 3>;  // Red, green, blue.
  const struct {
    uint16_t photometric;
    // Indexed by pixel value, then by plane. For the luminance cases, the usual weights give green
    // 0xC8 about 0.587 * 200 = 117 and blue 0xFF about 0.114 * 255 = 29, so blue counts as the
    // black.
    std::array<Levels, 2> colors;
    intptr_t blackIsZero;
  } pages[] = {
      {PHOTOMETRIC_PALETTE, {{{0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}}}, SFO_BLACKISZERO},
      {PHOTOMETRIC_PALETTE, {{{0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}}}, 0},
      {PHOTOMETRIC_PALETTE, {{{0, 0, 0x9000}, {0xFFFF, 0x8000, 0}}}, SFO_BLACKISZERO},
      // Darker by luminance, as a viewer shows them, though lighter by the sum of its levels.
      {PHOTOMETRIC_PALETTE, {{{0, 0xC8C8, 0}, {0, 0, 0xFFFF}}}, 0},
      {PHOTOMETRIC_PALETTE, {{{0, 0, 0xFFFF}, {0, 0xC8C8, 0}}}, SFO_BLACKISZERO},
      {PHOTOMETRIC_MINISBLACK, {}, SFO_BLACKISZERO},
      {PHOTOMETRIC_MINISWHITE, {}, 0},
  };
  {
    const Tiff writer = OpenTiff(path, GetParam());
    for (const auto& [photometric, colors, blackIsZero] : pages) {
      std::array<std::array<uint16_t, 2>, 3> map{};
      // The cases list color by color, but a ColorMap holds all reds, then all greens, then all
      // blues: {0, 0, 0x9000} and {0xFFFF, 0x8000, 0} become {0, 0xFFFF}, {0, 0x8000} and {0x9000,
      // 0}.
      for (size_t plane = 0; plane < 3; ++plane) map[plane] = {colors[0][plane], colors[1][plane]};
      TIFFSetField(writer.get(), TIFFTAG_PHOTOMETRIC, photometric);
      if (photometric == PHOTOMETRIC_PALETTE) {
        TIFFSetField(writer.get(), TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
      }
      ASSERT_TRUE(WritePage(writer.get(), SamplePicture(20, 3)));
    }
  }
  for (int page = 1; const auto& expected : pages) {
    SCOPED_TRACE(page);
    ASSERT_EQ(OpenToRead(page++), SFE_NONE);
    EXPECT_EQ(tiff.Get(SFI_OPTIONS).result & SFO_BLACKISZERO, expected.blackIsZero);
    // The two colors decide the option bit but are not offered as a palette.
    EXPECT_EQ(tiff.Get(SFI_PALETTECOUNT), 0);
  }
}

TEST_F(TiffReaderTest, RefusesDamagedDirectories) {
  // Several values sit just past a limit or would wrap. A width of 65536 + 16 cut to 16 bits would
  // pass as 16; 30000 pixels of three bytes make a line of 90000; 0x40000001 counts of four bytes
  // come to 4 in 32 bits. A ColorMap of 3 * 256 levels has the right count for 8 bits but runs
  // past the end of the file, hence the read error. 0x040808 holds the sample depths 8, 8 and 4,
  // which differ.
  const std::pair<Entries, StorageError> cases[] = {
      {{{TIFFTAG_ARTIST, {7}}}, SFE_BADFILE},
      {{{TIFFTAG_IMAGEWIDTH, Long(65536 + 16)}}, SFE_NOTSUPPORTED},
      {{{TIFFTAG_IMAGELENGTH, Long(65536)}}, SFE_NOTSUPPORTED},
      {{{TIFFTAG_IMAGEWIDTH, Long(30000)},
        {TIFFTAG_BITSPERSAMPLE, Short(8)},
        {TIFFTAG_SAMPLESPERPIXEL, Short(3)}},
       SFE_NOTSUPPORTED},
      {{{TIFFTAG_BITSPERSAMPLE, Short(16)}}, SFE_BADFORMAT},
      {{{TIFFTAG_BITSPERSAMPLE, {TIFF_BYTE, 3, 0x040808}}, {TIFFTAG_SAMPLESPERPIXEL, Short(3)}},
       SFE_BADFORMAT},
      {{{TIFFTAG_BITSPERSAMPLE, Short(8)}, {TIFFTAG_PHOTOMETRIC, Short(2)}}, SFE_PALETTE},
      {{{TIFFTAG_COLORMAP, {TIFF_SHORT, 3 * 257, kDataAt}}}, SFE_PALETTE},
      {{{TIFFTAG_COLORMAP, {TIFF_SHORT, 3 * 256, kDataAt}}}, SFE_READ},
      {{{TIFFTAG_STRIPOFFSETS, {TIFF_LONG, 16384, kDataAt}}}, SFE_READ},
      {{{TIFFTAG_STRIPOFFSETS, {TIFF_LONG, 16385, kDataAt}}}, SFE_NOTSUPPORTED},
      {{{TIFFTAG_STRIPBYTECOUNTS, {TIFF_LONG, 0x40000001, kDataAt}}}, SFE_NOTSUPPORTED},
      {{{TIFFTAG_STRIPOFFSETS, {TIFF_RATIONAL, 1, kDataAt}}}, SFE_BADFILE},
      {{{TIFFTAG_XRESOLUTION, {TIFF_RATIONAL, 1, 0xFFFFFFFC}}}, SFE_READ},
  };
  for (int index = 0; const auto& [entries, error] : cases) {
    Craft(entries);
    EXPECT_EQ(OpenToRead(), error) << "case " << index++;
  }
}

TEST_F(TiffReaderTest, RefusesDamagedChains) {
  Craft({}, "", kDataAt);
  EXPECT_EQ(OpenToRead(2), SFE_BADFILE);
  // The damage lies behind page 1, so that page still opens; counting the pages has to follow the
  // chain and meets it.
  ASSERT_EQ(OpenToRead(1), SFE_NONE);
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), SFE_BADFILE);

  Craft({});
  const std::string whole = GetFile(kName);
  // Starts with the empty file and ends one byte short of the whole one.
  for (size_t size = 0; size < whole.size(); ++size) {
    PutFile(kName, whole.substr(0, size));
    EXPECT_EQ(OpenToRead(), SFE_READ) << size;
  }
  // '+' is 43, the version number of BigTIFF, in place of the 42 of a classic file.
  PutFile(kName, "II+" + whole.substr(3));
  EXPECT_EQ(OpenToRead(), SFE_BADFILE);
}

TEST_F(TiffReaderTest, OpensUnsupportedPagesButAllowsNoTransfer) {
  const Entries cases[] = {
      {{TIFFTAG_COMPRESSION, Short(COMPRESSION_LZW)}},
      {{TIFFTAG_COMPRESSION, Short(COMPRESSION_ADOBE_DEFLATE)}},
      {{TIFFTAG_BITSPERSAMPLE, Short(4)}},
      {{TIFFTAG_STRIPOFFSETS, kAbsent}},
      {{TIFFTAG_BITSPERSAMPLE, Short(8)},
       {TIFFTAG_SAMPLESPERPIXEL, Short(3)},
       {TIFFTAG_PLANARCONFIG, Short(2)}},
  };
  for (const Entries& entries : cases) {
    Craft(entries);
    ASSERT_EQ(OpenToRead(), SFE_NONE);
    EXPECT_EQ(tiff.Get(SFI_WIDTH), 16);
    // Low word 0 asks for strips and 2 for lines of two bytes; both modes are refused.
    EXPECT_EQ(tiff.Send(SFM_SEEK, 0), SFE_BADMODE);
    EXPECT_EQ(tiff.Send(SFM_SEEK, 2), SFE_BADMODE);
  }
  // The refusal belongs to the page that was open: the same instance can write a new one
  // afterwards.
  tiff.Send(SFM_CLOSE);
  EXPECT_EQ(AddPage(tiff, 2, SamplePicture(8, 8)), SFE_NONE);
}

TEST_F(TiffReaderTest, KeepsWithinOddStrips) {
  // Two SHORTs share the entry's value field, the first in the low half. So the first strip is the
  // one four bytes further on, and "efgh" is read before "abcd".
  const Entry twoStrips{TIFF_SHORT, 2, kDataAt << 16 | (kDataAt + 4)};
  const auto strips = [&](Entry byteCounts) {
    return Entries{{TIFFTAG_ROWSPERSTRIP, Long(2)},
                   {TIFFTAG_STRIPOFFSETS, twoStrips},
                   {TIFFTAG_STRIPBYTECOUNTS, byteCounts}};
  };
  const auto packed = Entries{{TIFFTAG_COMPRESSION, Short(COMPRESSION_PACKBITS)}};
  // Lines take two bytes, a strip of two lines four. Counts of 6 are capped at 4; a first count of
  // 3 ends the page after "efg". A page of one strip ignores RowsPerStrip. In the packed data,
  // 0x80 is skipped, 0xFF repeats a byte twice, and "cd" is built from two runs; 0xFE repeats
  // three times and so overruns the line. The explicit lengths keep the zero bytes in the strings.
  const struct {
    Entries entries;
    std::string data;
    std::string read;
  } cases[] = {
      {strips(kAbsent), "abcdefgh", "efgh|abcd"},
      {strips({TIFF_SHORT, 2, 6 << 16 | 6}), "abcdefgh", "efgh|abcd"},
      {strips({TIFF_SHORT, 2, 4 << 16 | 3}), "abcdefgh", "efg"},
      {{{TIFFTAG_ROWSPERSTRIP, Long(1)}}, "abcdefgh", "abcdefgh"},
      {{{TIFFTAG_STRIPOFFSETS, Long(UINT32_MAX)}}, "", ""},
      {{{TIFFTAG_STRIPOFFSETS, {TIFF_LONG, 0}}}, "", " error -14"},
      {{{TIFFTAG_IMAGEWIDTH, Long(0)}}, "", " error -24"},
      {packed, std::string("\x80\xFFx\1ab\0c\0d\xFFy", 12), "xxabcdyy"},
      {packed, "\xFEx", " error -22"},
      {packed, std::string("\1ab\xFEx", 5), "ab error -22"},  // The lines before it come.
      {{{TIFFTAG_COMPRESSION, Short(COMPRESSION_PACKBITS)}, {TIFFTAG_FILLORDER, Short(2)}},
       std::string("\x80\xFFx\1ab\0c\0d\xFFy", 12),
       "xxabcdyy"},
  };
  for (int index = 0; const auto& [entries, data, read] : cases) {
    Craft(entries, data);
    ASSERT_EQ(OpenToRead(), SFE_NONE);
    EXPECT_EQ(ReadText(2), read) << "case " << index++;
  }
  Craft(strips(kAbsent));
  OpenToRead();
  ExpectCodes({{SFI_DATASIZE, 0x7FFFFFFF}, {SFI_COMPRESSION, SFK_NONE}, {SFI_OPTIONS, 2}});
}

TEST_F(TiffReaderTest, GivesEachLineOnceWhateverTheCallersLineLength) {
  Craft({});  // Lines of two bytes.
  ASSERT_EQ(OpenToRead(), SFE_NONE);
  // A request is cut to whole lines of the caller, then to whole lines of the file: 7 bytes at
  // line length 3 become 6, and 6 at line length 4 become 4.
  for (const auto& [lineLength, blockSize] : {std::pair{3, 3}, {3, 7}, {1, 3}, {4, 6}}) {
    EXPECT_EQ(ReadText(lineLength, blockSize), "abcdefgh") << lineLength << " " << blockSize;
  }

  // A request that holds no whole line of the file takes nothing.
  tiff.Send(SFM_SEEK, 1);
  Bytes byte(1);
  EXPECT_EQ(tiff.Read(byte), 0);
  EXPECT_EQ(tiff.Get(SFI_POSLOW), 0);
}

TEST_F(TiffReaderTest, SeeksToLinesAndStrips) {
  const Picture picture = SamplePicture(800, 10, 8);
  {
    const Tiff writer = OpenTiff(path, "w");
    WritePage(writer.get(), picture, {COMPRESSION_NONE, 4});
    WritePage(writer.get(), picture, {COMPRESSION_PACKBITS, 4});
    WritePage(writer.get(), SamplePicture(8, 8), {COMPRESSION_CCITTRLE});
  }
  Bytes block(800);
  // Reads one line at the current position and so moves on by one; the calls below depend on that
  // order.
  const auto expectLine = [&](size_t y) {
    EXPECT_EQ(tiff.Read(block).result, 800);
    EXPECT_TRUE(std::ranges::equal(block, std::span(picture.pixels).subspan(y * 800, 800))) << y;
  };
  OpenToRead(1);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 0), SFE_BADMODE);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 800, 10), StorageReply(10, SFE_PASTEND));
  EXPECT_EQ(tiff.Send(SFM_SEEK, 800, 6), 6);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 800, 0x10000), StorageReply(6, SFE_BADPOSITION));
  expectLine(6);

  OpenToRead(2);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 0, 9), 8);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 0, 13), StorageReply(12, SFE_PASTEND));
  // Packed lines have no index, so a seek by lines also lands on the start of the strip.
  EXPECT_EQ(tiff.Send(SFM_SEEK, 800, 6), 4);
  expectLine(4);
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), 3);  // It reads elsewhere in the file.
  expectLine(5);
  EXPECT_EQ(tiff.Send(SFM_SEEK, 800, 0x10000).error, SFE_BADPOSITION);
  expectLine(6);

  OpenToRead(3);
  // The page is one strip, so any line leads back to 0. The seek is accepted, but this coding can
  // be read as raw strips only.
  EXPECT_EQ(tiff.Send(SFM_SEEK, 1, 5), 0);
  EXPECT_EQ(tiff.Read(block), SFE_NOTSUPPORTED);
}

}  // namespace
}  // namespace tarnel::test
