// The memory filter, and through it the image library.
#include <cstring>

#include "filters/testing/host.h"
#include "platform/imaging/buffer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/transfer.h"
#include "platform/os/path.h"
#include "tests/support/sandbox.h"

namespace tarnel::test {
namespace {

using imaging::Handle;
using imaging::RgbQuad;
using ::testing::ElementsAre;

// Puts pictures into the memory filter as streams, lines, bitmaps and handles, and compares what
// comes out in each form. The helpers at the top read and paint pixels without the library, so
// expected pictures don't depend on the code under test. The fixture wraps the usual message
// sequences: format and key, then a seek, then the writes. Its teardown deletes the image and then
// counts live handles, so a test must have handed over or released whatever it created.
constexpr RgbQuad kBlack{0, 0, 0};
constexpr RgbQuad kWhite{255, 255, 255};

// A width of 101 leaves the last byte of a bilevel line partly used: 101 = 12 * 8 + 5, so 3 bits
// are padding. Mistakes at the end of a line show there.
const Picture kBilevel = SamplePicture(101, 70);
const Picture kIndexed = SamplePicture(101, 6, 8);
const Picture kRgb = SamplePicture(7, 5, 8, 3);

// The tests' own reading of pixels, to hold the library's against.
uint32_t Pixel(const Picture& picture, size_t x, size_t y) {
  const size_t depth = size_t{picture.bits} * picture.samples;
  uint32_t value = 0;
  // Gathers the pixel's bits from the highest down. In kRgb a pixel has 24 bits, so x = 1 takes
  // bits 24 to 47 of the line, which are bytes 3 to 5, and the first sample ends up on top.
  for (size_t bit = x * depth; bit < (x + 1) * depth; ++bit) {
    value = value << 1 | (picture.pixels[y * picture.LineLength() + bit / 8] >> (7 - bit % 8) & 1);
  }
  return value;
}

// Gives `picture`, whose format is set, the pixels `value(x, y)`.
Picture Painted(Picture picture, const std::function<uint32_t(size_t, size_t)>& value) {
  const size_t depth = size_t{picture.bits} * picture.samples;
  // Starting from zeros leaves the padding bits clear, so two pictures with equal pixels also
  // compare equal byte for byte.
  picture.pixels.assign(picture.LineLength() * picture.height, 0);
  for (size_t y = 0; y < picture.height; ++y) {
    for (size_t bit = 0; bit < picture.width * depth; ++bit) {
      // Bits of the value above the pixel's depth are ignored, which lets Negative pass a plain
      // complement of all 32 bits.
      const uint32_t on = value(bit / depth, y) >> (depth - 1 - bit % depth) & 1;
      picture.pixels[y * picture.LineLength() + bit / 8] |= on << (7 - bit % 8);
    }
  }
  return picture;
}

Picture Negative(const Picture& picture) {
  return Painted(picture, [&](size_t x, size_t y) { return ~Pixel(picture, x, y); });
}

// A quarter turn clockwise. The 7 by 5 kRgb becomes 5 by 7, and its new top left pixel (0, 0)
// comes from (0, 4), the old bottom left.
Picture Turned(const Picture& picture) {
  return Painted({picture.height, picture.width, picture.bits, picture.samples},
                 [&](size_t x, size_t y) { return Pixel(picture, y, picture.height - 1 - x); });
}

uint32_t Attribute(Handle image, GrxAttribute attribute) {
  uint32_t value = 0;
  EXPECT_EQ(GRXIMAGEGET(image, attribute, value), SFE_NONE);
  return value;
}

Picture PictureOf(Handle image) {
  Picture picture{Attribute(image, GrxAttribute::kWidth), Attribute(image, GrxAttribute::kHeight),
                  LowWord(Attribute(image, GrxAttribute::kBits)),
                  LowWord(Attribute(image, GrxAttribute::kSamples))};
  picture.pixels.resize(picture.LineLength() * picture.height);
  for (size_t y = 0; y < picture.height; ++y) {
    GrxImageGetPixels(image, y, std::span(picture.pixels).subspan(y * picture.LineLength()));
  }
  // Painting the picture over again clears the padding bits, which the library may have filled
  // with anything.
  return Painted(picture, [&](size_t x, size_t y) { return Pixel(picture, x, y); });
}

// Returns the line as 16-bit words. The first word is the length of the list in bytes, itself
// included: 7 words begin with 14.
std::vector<uint16_t> RunList(Handle image, size_t y) {
  std::span<const uint8_t> line;
  EXPECT_EQ(GrxImageLine(image, y, line), SFE_NONE);
  std::vector<uint16_t> words(line.size() / 2);
  std::ranges::copy(line, reinterpret_cast<uint8_t*>(words.data()));
  return words;
}

Picture BitmapPicture(Handle bitmap) {
  const imaging::Owned<imaging::DeleteDC> context(imaging::CreateCompatibleDC());
  imaging::BitmapInfoHeader header;
  // A handle that is no bitmap gives an empty picture, so the caller's comparison fails rather
  // than the helper.
  if (!imaging::GetDIBits(context.get(), bitmap, header)) return {};
  const size_t pitch = imaging::RowPitch(header.width, header.bitCount);
  // The rows are described as one-bit pixels of the full pitch, so Pixel can step over the padding
  // at the end of each row.
  Picture rows{static_cast<uint32_t>(pitch * 8), LowWord(header.height)};
  rows.pixels.resize(pitch * header.height);
  imaging::GetDIBits(context.get(), bitmap, rows.pixels);
  const bool isColor = header.bitCount == 24;
  return Painted(
      {LowWord(header.width), rows.height, LowWord(isColor ? 8 : 1), LowWord(isColor ? 3 : 1)},
      [&](size_t x, size_t y) -> uint32_t {
        // The rows lie bottom first, so row y of the picture is row height - 1 - y of the data.
        if (!isColor) return Pixel(rows, x, rows.height - 1 - y);
        const uint8_t* bgr = &rows.pixels[(rows.height - 1 - y) * pitch + 3 * x];
        // Colour bytes are stored blue first, and a Picture has red on top.
        return bgr[2] << 16 | bgr[1] << 8 | bgr[0];
      });
}

imaging::ColorTable SamplePalette() {
  imaging::ColorTable palette = imaging::GreyRamp();
  // Entry i becomes blue i, green 7 and red 255 - i, so entry 10 is 0xF5070A. Blue and red differ
  // in all 256 entries, and a swap of the two can't go unseen.
  for (RgbQuad& color : palette) color = {color.blue, 7, static_cast<uint8_t>(~color.red)};
  return palette;
}

Picture InSampleColors(const Picture& indexed) {
  return Painted({indexed.width, indexed.height, 8, 3}, [&](size_t x, size_t y) {
    return (255 - Pixel(indexed, x, y)) << 16 | 7 << 8 | Pixel(indexed, x, y);
  });
}

class RamstorTest : public SandboxTest {
 protected:
  // Every test also shows that all is freed, and nothing twice.
  void TearDown() override {
    EXPECT_EQ(ram.Send(SFM_DELETE), 0);
    EXPECT_EQ(imaging::LiveHandleCount(), 0);
  }

  // The request itself may convert, so a test that checks which forms are held must do it before
  // asking for another.
  StorageReply GetForm(ImageForm form) {
    ram.Set(SFI_IMAGEFORM, form);
    return ram.Get(SFI_IMAGEHANDLE);
  }
  Picture Form(ImageForm form) {
    const StorageReply handle = GetForm(form);
    EXPECT_EQ(handle.error, SFE_NONE) << "form " << form;
    return form == kFormBitmap ? BitmapPicture(handle.result) : PictureOf(handle.result);
  }
  // The selector goes first, since the handle is stored under whichever form is selected. Setting
  // 0 takes the handle out unfreed, and the test then owns it.
  StorageError SetForm(ImageForm form, Handle handle) {
    return SetCodes(ram, {{SFI_IMAGEFORM, form}, {SFI_IMAGEHANDLE, handle}});
  }
  intptr_t Held() { return ram.Get(SFI_HELDFORMS).result; }

  // Lines go in two at a time, so the odd height of kRgb ends with a block of a single line, which
  // carries SFS_END.
  void PutLines(const Picture& picture, uint32_t key = SFK_NONE) {
    ASSERT_EQ(SetFormat(ram, picture, key), SFE_NONE);
    ASSERT_EQ(ram.Send(SFM_SEEK, picture.LineLength()), 0);
    ASSERT_EQ(WriteBlocks(ram, picture.pixels, 2 * picture.LineLength(), SFS_END), SFE_NONE);
  }
  StorageError PutStream(const Picture& format, uint32_t key, const Bytes& stream,
                         StorageError flag = SFE_NONE) {
    // The replies to the format and the seek go unread, since some cases give formats that fail
    // later. Under a coded key the seek zeroes the count of bytes, and so the next write begins a
    // new stream.
    SetFormat(ram, format, key);
    ram.Send(SFM_SEEK);
    // The one added keeps the block size above zero for an empty stream and the number of blocks
    // at three or fewer.
    return WriteBlocks(ram, stream, stream.size() / 3 + 1, flag);
  }
  Bytes ReadAll(size_t lineLength) {
    std::vector<Bytes> strips;
    EXPECT_EQ(ReadStrips(ram, lineLength, 400, strips), SFE_NONE);
    return strips.front();
  }

  static Bytes G4(const Picture& picture) { return Encode(picture, {COMPRESSION_CCITTFAX4})[0]; }

  const StorageObject ram{Ramstor()};
};

TEST_F(RamstorTest, GivesAStreamInEveryForm) {
  const struct {
    const Picture& picture;
    uint32_t key;
    Coding coding;
  } cases[] = {
      {kBilevel, SFK_G3, {COMPRESSION_CCITTFAX3}},
      {kBilevel, SFK_G32D, {COMPRESSION_CCITTFAX3, 70, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS}},
      {kBilevel, SFK_CCITTRLE, {COMPRESSION_CCITTRLE}},
      {kBilevel, SFK_G4, {COMPRESSION_CCITTFAX4}},
      {kBilevel, SFK_PACKBITS, {COMPRESSION_PACKBITS}},
      {kIndexed, SFK_PACKBITS, {COMPRESSION_PACKBITS}},
      {kRgb, SFK_LZW, {COMPRESSION_LZW}},
  };
  const imaging::ColorTable palette = SamplePalette();
  ram.Set(SFI_PALETTE, AsParam(&palette));
  for (const auto& [picture, key, coding] : cases) {
    SCOPED_TRACE(key);
    const bool bilevel = picture.bits == 1;
    const Bytes stream = Encode(picture, coding).front();
    ASSERT_EQ(PutStream(picture, key, stream), SFE_NONE);
    EXPECT_EQ(ram.Get(SFI_DATASIZE), std::ssize(stream));
    EXPECT_EQ(Held(), kFormBuffer);

    // Without SFO_BLACKISZERO a bilevel bitmap has its bits reversed against the image, while
    // colour passes unchanged and indexed pixels go through the palette.
    EXPECT_EQ(Form(kFormBitmap), bilevel                ? Negative(picture)
                                 : picture.samples == 3 ? picture
                                                        : InSampleColors(picture));
    EXPECT_EQ(ram.Get(SFI_IMAGEFORM), kFormBitmap);
    EXPECT_EQ(Form(kFormRaw), picture);
    // The second request must find the image that the first one left, not make another.
    EXPECT_EQ(GetForm(kFormRaw), GetForm(kFormRaw));
    EXPECT_EQ(Form(kFormRotated), Turned(picture));
    if (bilevel) {
      EXPECT_EQ(Form(kFormRunLength), picture);
    } else {
      EXPECT_EQ(GetForm(kFormRunLength), SFE_BADFORMAT);
    }
    // The two masks differ by 4, the run-length form, which exists for bilevel images alone.
    EXPECT_EQ(Held(), bilevel ? 0x2F : 0x2B);

    // Setting a key selects its form without touching what is held, so the reading that follows
    // takes lines from the raw image.
    ram.Set(SFI_COMPRESSION, SFK_NONE);
    EXPECT_EQ(ReadAll(picture.LineLength()), picture.pixels);
    ASSERT_EQ(GetForm(kFormBuffer).error, SFE_NONE);
    // Selecting the stream brings its own key back, and with that reading returns the coded bytes
    // again.
    EXPECT_EQ(ram.Get(SFI_COMPRESSION), key);
    EXPECT_EQ(ReadAll(0), stream);
    // Seeking under a coded key resets the count, though the stream is still held.
    EXPECT_EQ(ram.Get(SFI_DATASIZE), 0);
  }
}

TEST_F(RamstorTest, HeedsTheOptionsOfAStream) {
  SetFormat(ram, kBilevel, SFK_NONE);
  // The key must come before the options, because choosing it clears them while nothing is held.
  // What is left out matters too: without SFO_CCITTMSBFIRST the stream is read from the low bit
  // up, as it is encoded below.
  SetCodes(ram, {{SFI_COMPRESSION, SFK_G4}, {SFI_XRES, 200}, {SFI_YRES, 100}});
  EXPECT_EQ(ram.Send(SFM_SETBITS, SFI_OPTIONS, SFO_BLACKISZERO), 0);
  ram.Write(Encode(kBilevel, {COMPRESSION_CCITTFAX4, 70, 0, FILLORDER_LSB2MSB}).front());

  // The selector still says raw, though the key has selected the stream.
  const Handle image = ram.Get(SFI_IMAGEHANDLE).result;
  EXPECT_EQ(PictureOf(image), kBilevel);
  EXPECT_EQ(Attribute(image, GrxAttribute::kXResolution), 200);
  // The turn swaps the two resolutions, so what was 100 down the page now runs across it.
  EXPECT_EQ(Attribute(GetForm(kFormRotated).result, GrxAttribute::kXResolution), 100);
  // With SFO_BLACKISZERO the bitmap has the image's own bits, where the other fax streams give the
  // negative.
  EXPECT_EQ(Form(kFormBitmap), kBilevel);
}

TEST_F(RamstorTest, AStreamThatCannotBeDecodedIsAnErrorAndStaysHeld) {
  const Bytes sound = G4(kBilevel);
  const Bytes cut(sound.begin(), sound.begin() + std::ssize(sound) / 2);
  // The error tells the kinds of failure apart: a key with no decoder, data that breaks off or
  // makes no sense, and a format that the coding cannot carry.
  const std::tuple<Picture, uint32_t, Bytes, StorageError> cases[] = {
      {kBilevel, SFK_JPEG, sound, SFE_NOCONVERT}, {kBilevel, 64, sound, SFE_NOCONVERT},
      {kBilevel, 0x100, sound, SFE_NOCONVERT},    {kBilevel, SFK_G4, cut, SFE_BADDATA},
      {kBilevel, SFK_G3, Bytes(50), SFE_BADDATA}, {kBilevel, SFK_LZW, sound, SFE_BADDATA},
      {kIndexed, SFK_G4, sound, SFE_BADFORMAT},   {Picture{}, SFK_G4, sound, SFE_BADVALUE},
  };
  for (const auto& [format, key, stream, error] : cases) {
    SCOPED_TRACE(key);
    ASSERT_EQ(PutStream(format, key, stream), SFE_NONE);
    EXPECT_EQ(GetForm(kFormRaw), error);
    EXPECT_EQ(Held(), kFormBuffer);
    // A failed conversion must not use the stream up, so all of it can still be read.
    EXPECT_EQ(ReadAll(0), stream);
  }
}

TEST_F(RamstorTest, KeepsOnlyTheFormsThatItsFlagsName) {
  // The mask has the run-length bit, 4, but not the bit of the raw form or the stream, so the
  // stream goes as soon as it is decoded.
  ram.Set(SFI_KEEPFLAGS, 0xC);
  PutStream(kBilevel, SFK_G4, G4(kBilevel));
  const Handle image = GetForm(kFormRunLength).result;
  EXPECT_EQ(Held(), kFormRunLength);
  // The image is converted in place: the handle stays the same and moves to the other slot, and
  // the run-length slot is left empty.
  EXPECT_EQ(GetForm(kFormRaw), image);
  EXPECT_EQ(Held(), kFormRaw);
  EXPECT_EQ(Attribute(image, GrxAttribute::kKey), SFK_NONE);
  EXPECT_EQ(Form(kFormRunLength), kBilevel);
  EXPECT_EQ(Held(), kFormRunLength);
}

TEST_F(RamstorTest, TransfersLinesInBothDirections) {
  const Picture flipped = Painted(kRgb, [](size_t x, size_t y) { return Pixel(kRgb, x, 4 - y); });
  // The two keys take different ways in. Top-down lines under SFK_NONE go through the library's
  // own storing of data, while SFK_RAW and anything bottom-up is copied line by line.
  for (const uint32_t key : {SFK_NONE, SFK_RAW}) {
    for (const bool bottomUp : {false, true}) {
      ram.Set(SFI_BOTTOMUP, bottomUp);
      PutLines(kRgb, key);
      EXPECT_EQ(Held(), kFormRaw);
      EXPECT_EQ(ram.Get(SFI_DATASIZE), std::ssize(kRgb.pixels));
      EXPECT_EQ(Form(kFormBitmap), bottomUp ? flipped : kRgb);
      // Reading follows the same direction as writing, so the bytes return in the order given even
      // when the image is upside down.
      EXPECT_EQ(ReadAll(kRgb.LineLength()), kRgb.pixels);
    }
  }
  // The 7 * 3 = 21 bytes of a line are padded to 24.
  EXPECT_EQ(ram.Get(SFI_BYTESPERLINE), 24);
}

TEST_F(RamstorTest, LineCopiesKeepWithinBothLengthsAndTheHeight) {
  for (const uint32_t key : {SFK_NONE, SFK_RAW}) {
    for (const bool bottomUp : {false, true}) {
      ram.Set(SFI_BOTTOMUP, bottomUp);
      SetFormat(ram, {3, 2, 8}, key);
      // The caller's lines have 5 bytes and the image's only 3, so bytes 4 and 5 of each line are
      // dropped. Three lines are written to a height of 2; the third has no place, yet the reply
      // still counts all 15 bytes.
      ram.Send(SFM_SEEK, 5);
      EXPECT_EQ(ram.Write(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 15);
      // The reader's lines may be longer or shorter than the image's: at 4 the extra byte reads as
      // 0, at 2 the third pixel is skipped.
      EXPECT_THAT(ReadAll(4), ElementsAre(1, 2, 3, 0, 6, 7, 8, 0));
      EXPECT_THAT(ReadAll(2), ElementsAre(1, 2, 6, 7));
      // After a seek the first write starts the image afresh, so pixels beyond the single byte per
      // line are 0 and not left over from before.
      ram.Send(SFM_SEEK, 1);
      ram.Write(Bytes{1, 2});
      EXPECT_THAT(ReadAll(3), ElementsAre(1, 0, 0, 2, 0, 0));
    }
  }
}

TEST_F(RamstorTest, LinesGoIntoTheImageThatTheCallerKnows) {
  PutLines(kBilevel);
  const Handle image = GetForm(kFormRaw).result;
  PutLines(kIndexed);
  // The second picture has another size and depth, yet it goes under the handle taken before,
  // which a caller may still be showing.
  EXPECT_EQ(PictureOf(image), kIndexed);

  const Picture negative = Negative(kIndexed);
  ram.Set(SFI_IMAGEFORM, kFormExtra);
  // PutLines would set the key again and so select the key's own form. The seek and the write are
  // therefore sent alone, with the extra image still selected.
  ram.Send(SFM_SEEK, negative.LineLength());
  ram.Write(negative.pixels);
  EXPECT_EQ(Form(kFormExtra), negative);
  EXPECT_EQ(Form(kFormRaw), kIndexed);
}

TEST_F(RamstorTest, TakesRunListsAsLines) {
  const auto write = [&](std::vector<uint16_t> words) {
    return ram.Write({reinterpret_cast<const uint8_t*>(words.data()), 2 * words.size()});
  };
  SetFormat(ram, {12, 2}, SFK_RLELINES);
  EXPECT_EQ(write({14, 2, 5, 12, 12, 12, 12}), 14);
  // The list claims 40 bytes but has 6. The refusal doesn't use up a line, since the next list
  // still lands in the second row.
  EXPECT_EQ(write({40, 0, 12}), SFE_BADRUNS);
  EXPECT_EQ(write({8, 0, 9, 3}), 8);
  EXPECT_EQ(Held(), kFormRunLength);
  // The run from 2 to 5 sets bits 2, 3 and 4, which is 0x38. The run from 0 to 9 sets nine bits,
  // 0xFF and 0x80, and the lone start at 3 adds nothing.
  EXPECT_THAT(Form(kFormRaw).pixels, ElementsAre(0x38, 0x00, 0xFF, 0x80));
}

TEST_F(RamstorTest, TurnsARunStreamIntoRunLists) {
  // The stream's last line is the bottom row, so with three lines for two rows {1, 2} falls off
  // the top. In the others, the 11 that starts a run without an end is dropped, and the ends 30
  // and 40 are cut to the width of 20.
  const Bytes stream = RunStream({{1, 2}, {3, 9, 11}, {0, 30, 4, 40}});
  ASSERT_EQ(PutStream({20, 2}, SFK_RUNS, stream, SFS_END), SFE_NONE);
  EXPECT_EQ(Held(), kFormRunLength);
  EXPECT_EQ(ram.Get(SFI_COMPRESSION), SFK_RLELINES);
  EXPECT_THAT(RunList(GetForm(kFormRunLength).result, 0), ElementsAre(14, 3, 9, 20, 20, 20, 20));
  EXPECT_THAT(RunList(GetForm(kFormRunLength).result, 1),
              ElementsAre(16, 0, 20, 4, 20, 20, 20, 20));

  // Longer than a block, one line short, and converted only on demand.
  std::vector<std::vector<uint16_t>> lines;
  for (uint16_t y = 1; y < 3000; ++y) lines.push_back({LowWord(y % 9), 12, 16});
  // No SFS_END is sent, so the stream waits until a form is asked for. With 2999 lines for 3000
  // rows it is row 0 that stays blank.
  ASSERT_EQ(PutStream({16, 3000}, SFK_RUNS, RunStream(lines)), SFE_NONE);
  EXPECT_EQ(Form(kFormRaw),
            Painted({16, 3000}, [](size_t x, size_t y) { return y > 0 && x >= y % 9 && x < 12; }));

  for (const Bytes& bad :
       {Bytes(stream.begin(), stream.end() - 1), Bytes(8, 0xFF),
        Bytes(stream.begin() + 2, stream.end()), Bytes{0, 0, 0, 0, 0xFE, 0xFF}}) {
    // The end flag makes the write itself convert, so the error comes back from there, and the
    // stream stays held.
    EXPECT_EQ(PutStream({20, 3}, SFK_RUNS, bad, SFS_END), SFE_BADRUNS);
    EXPECT_EQ(Held(), kFormBuffer);
  }
}

TEST_F(RamstorTest, TakesPackedBitmaps) {
  const imaging::ColorTable palette = SamplePalette();
  const Picture even = SamplePicture(100, 3, 8);
  // A one-bit palette with black first turns the image into the negative, so that a set bit means
  // black in the image. Rows of 101 bytes need padding and rows of 100 don't, and a 24-bit bitmap
  // may still carry colours, which have to be skipped to reach the pixels.
  const std::tuple<Picture, std::vector<RgbQuad>, Picture, Picture> cases[] = {
      {kBilevel, {kWhite, kBlack}, kBilevel, Negative(kBilevel)},
      {kBilevel, {kBlack, kWhite}, Negative(kBilevel), kBilevel},
      {kIndexed, {palette.begin(), palette.end()}, kIndexed, InSampleColors(kIndexed)},
      {even, {palette.begin(), palette.begin() + 3}, even, InSampleColors(even)},
      {kRgb, {}, kRgb, kRgb},
      {kRgb, {kWhite}, kRgb, kRgb},
  };
  for (const auto& [given, colors, image, drawn] : cases) {
    const Handle block = GlobalBlock(PackedBitmap(given, colors));
    ASSERT_EQ(SetForm(kFormPackedBitmap, block), SFE_NONE);
    // Both masks contain the packed block. Its image is run-length, 4, for one bit per pixel and
    // raw, 2, otherwise.
    EXPECT_EQ(Held(), given.bits == 1 ? 0x44 : 0x42);
    EXPECT_EQ(ram.Get(SFI_WIDTH), given.width);
    EXPECT_EQ(ram.Get(SFI_XRES), 200);
    EXPECT_EQ(ram.Get(SFI_YRES), 100);
    EXPECT_EQ(Form(kFormRaw), image);
    EXPECT_EQ(Form(kFormBitmap), drawn);
    EXPECT_EQ(GetForm(kFormPackedBitmap), block);
  }
}

TEST_F(RamstorTest, ChecksAPackedBitmapAgainstItsBlock) {
  using Header = imaging::BitmapInfoHeader;
  const imaging::ColorTable palette = SamplePalette();
  const Bytes sound = PackedBitmap(kIndexed, palette);
  // Some values pass a careless check. The low 16 bits of 65536 + 101 are the true width, a height
  // of 7 asks for one row more than the block has, and 0x40000000 colours of 4 bytes come to 0 in
  // 32 bits.
  const std::pair<size_t, int32_t> patches[] = {
      {offsetof(Header, size), 12},
      {offsetof(Header, size), 44},
      {offsetof(Header, size), -1},
      {offsetof(Header, width), 65536 + 101},
      {offsetof(Header, width), 0},
      {offsetof(Header, height), 7},
      {offsetof(Header, height), -6},
      {offsetof(Header, bitCount), 4},
      {offsetof(Header, compression), 1},
      {offsetof(Header, colorsUsed), 257},
      {offsetof(Header, colorsUsed), 0x40000000},
  };
  for (const auto& [offset, value] : patches) {
    Bytes bad = sound;
    std::memcpy(&bad[offset], &value, sizeof value);
    EXPECT_EQ(SetForm(kFormPackedBitmap, GlobalBlock(bad)), SFE_BADFORMAT)
        << offset << ' ' << value;
  }
  EXPECT_EQ(SetForm(kFormPackedBitmap, GlobalBlock(std::span(sound).first(39))), SFE_BADFORMAT);
  EXPECT_EQ(SetForm(kFormPackedBitmap, -1), SFE_NOFORM);
  // None of the refused blocks may have left its sizes behind.
  EXPECT_EQ(ram.Get(SFI_WIDTH), 0);
}

TEST_F(RamstorTest, TakesBitmaps) {
  const auto bitmapOf = [](const Picture& picture) {
    return imaging::CreateBitmap(picture.width, picture.height, picture.bits * picture.samples,
                                 BitmapRows(picture));
  };
  // An unusable device context must not stop a bitmap from being taken.
  ram.Set(SFI_HDC, -1);
  ASSERT_EQ(SetForm(kFormBitmap, bitmapOf(kBilevel)), SFE_NONE);
  EXPECT_EQ(Form(kFormRunLength), Negative(kBilevel));
  ASSERT_EQ(SetForm(kFormBitmap, bitmapOf(kRgb)), SFE_NONE);
  EXPECT_EQ(Form(kFormRaw), kRgb);
  EXPECT_EQ(SetForm(kFormBitmap, bitmapOf(SamplePicture(4, 4, 4))), SFE_BADFORMAT);
  EXPECT_EQ(SetForm(kFormBitmap, -1), SFE_GDI);

  // On a palette device the device's colours replace the object's.
  const imaging::Owned<imaging::DeleteObject> own(imaging::CreatePalette(imaging::GreyRamp()));
  const imaging::Owned<imaging::DeleteObject> shown(imaging::CreatePalette(SamplePalette()));
  // Declared after `shown`, so it is destroyed first and never outlives the palette realized on
  // it.
  const imaging::Owned<imaging::DeleteDC> device(imaging::CreateCompatibleDC());
  imaging::RealizePalette(device.get(), shown.get());
  SetCodes(ram, {{SFI_HDC, device.get()}, {SFI_HPALETTE, own.get()}, {SFI_PALETTECOUNT, 256}});
  ASSERT_EQ(SetForm(kFormBitmap, bitmapOf(kIndexed)), SFE_NONE);
  EXPECT_EQ(Form(kFormRaw), kIndexed);
  imaging::ColorTable colors;
  ASSERT_EQ(GRXPALMAPTORGBQ(ram.Get(SFI_HPALETTE).result, colors), SFE_NONE);
  EXPECT_EQ(colors, SamplePalette());
  EXPECT_EQ(GRXPALMAPTORGBQ(own.get(), colors), SFE_NONE) << "The caller's palette was deleted";
}

TEST_F(RamstorTest, HandsImagesAndStreamsOverAndTakesThemBack) {
  PutLines(kRgb);
  const Handle extra = GetForm(kFormRaw).result;
  // A selector that joins two forms, neither of them held, gets the raw image.
  EXPECT_EQ(GetForm(ImageForm{kFormRunLength | kFormRotated}), extra);
  ram.Set(SFI_IMAGEFORM, kFormRaw);
  // From here on the image belongs to the test, until it is set as the extra one below.
  ram.Set(SFI_IMAGEHANDLE, 0);
  EXPECT_EQ(Held(), 0);

  PutStream(kBilevel, SFK_G4, G4(kBilevel));
  // The reply points into the filter's own instance, so the structure is copied before the
  // deletion resets it. The data it refers to survives, because the slot was emptied first.
  const GrxBuffer stream = *reinterpret_cast<GrxBuffer*>(GetForm(kFormBuffer).result);
  ram.Set(SFI_IMAGEHANDLE, 0);
  ram.Send(SFM_DELETE);
  ASSERT_EQ(SetForm(kFormBuffer, AsParam(&stream)), SFE_NONE);
  // Setting the same stream a second time must not free the data that it is about to hold.
  ASSERT_EQ(SetForm(kFormBuffer, AsParam(&stream)), SFE_NONE);
  ASSERT_EQ(SetForm(kFormExtra, extra), SFE_NONE);
  EXPECT_EQ(Form(kFormExtra), kRgb);
  EXPECT_EQ(ram.Get(SFI_AUXIMAGE), extra);

  // A handle that is held already survives being set, and one in two slots is freed once.
  const Handle rotated = GetForm(kFormRotated).result;
  // The turned form can be asked for but not set, even with its own handle.
  EXPECT_EQ(ram.Set(SFI_IMAGEHANDLE, rotated), SFE_BADMODE);
  // Taking the image as run-length drops every other form, the extra one included. The next handle
  // set is that freed image, hence SFE_NOFORM.
  ASSERT_EQ(SetForm(kFormRunLength, rotated), SFE_NONE);
  EXPECT_EQ(Held(), kFormRunLength);
  EXPECT_EQ(SetForm(kFormRaw, extra), SFE_NOFORM);
  ram.Set(SFI_AUXIMAGE, rotated);
  EXPECT_EQ(Form(kFormRaw), Turned(kBilevel));
}

TEST_F(RamstorTest, RefusesWhatItsStateDoesNotAllow) {
  const std::pair<ImageForm, StorageReply> whileEmpty[] = {
      {kFormBuffer, SFE_BADMODE},   {kFormRaw, SFE_NOTFOUND},
      {kFormRotated, SFE_NOSOURCE}, {kFormExtra, 0},
      {kFormBitmap, SFE_GDI},       {kFormPackedBitmap, SFE_NOTFOUND}};
  // Each form fails in its own way when there is nothing to make it from, and the extra image,
  // which is never made, just answers 0.
  for (const auto& [form, reply] : whileEmpty) EXPECT_EQ(GetForm(form), reply) << form;
  EXPECT_EQ(ram.Set(SFI_IMAGEFORM, 128), SFE_BADMODE);
  EXPECT_EQ(ram.Get(SFI_IMAGEHANDLE), SFE_BADMODE);
  EXPECT_EQ(ram.Set(SFI_RESUNIT, 2), SFE_READONLY);
  EXPECT_EQ(ram.Set(SFI_HEIGHT, 65536), SFE_BADVALUE);

  Bytes block(30);
  SetFormat(ram, kRgb, SFK_RAW);
  // The width alone fits in 16 bits, but at 3 bytes a pixel the line would take 90000 bytes.
  EXPECT_EQ(ram.Set(SFI_WIDTH, 30000), SFE_BADVALUE);
  EXPECT_EQ(GetForm(kFormBitmap), SFE_NOTFOUND);
  EXPECT_EQ(ram.Send(SFM_SEEK, 0), SFE_NULLPOINTER);
  // A seek to any position but 0 fails before it stores the line length, so the write that follows
  // still has none.
  EXPECT_EQ(ram.Send(SFM_SEEK, 21, 1), SFE_BADMODE);
  EXPECT_EQ(ram.Write(block), SFE_BADLINELEN);
  ram.Send(SFM_SEEK, 31);
  // The block has 30 bytes, one less than a line. With a length of 21 it is large enough, and what
  // is missing then is the image.
  EXPECT_EQ(ram.Read(block), SFE_BADLINELEN);
  ram.Send(SFM_SEEK, 21);
  EXPECT_EQ(ram.Read(block), SFE_NOTFOUND);
}

TEST_F(RamstorTest, ACloneHoldsNothingOfItsSourcesImage) {
  SetForm(kFormPackedBitmap, GlobalBlock(PackedBitmap(kRgb, {})));
  // The palette count lasts through the cloning, while quality falls back to its default of 75 and
  // the key to SFK_NONE.
  SetCodes(ram, {{SFI_PALETTECOUNT, 16}, {SFI_QUALITY, 5}, {SFI_COMPRESSION, SFK_G4}});
  {
    const StorageObject clone(Ramstor());
    ASSERT_EQ(STORAGECLONE(clone.handle(), ram.handle()), SFE_NONE);
    for (const auto& [code, value] : Codes{{SFI_PALETTECOUNT, 16},
                                           {SFI_QUALITY, 75},
                                           {SFI_WIDTH, 0},
                                           {SFI_COMPRESSION, SFK_NONE},
                                           {SFI_HELDFORMS, 0},
                                           {SFI_HANDLE, clone.handle()}}) {
      EXPECT_EQ(clone.Get(code), value) << code;
    }
  }
  // The clone is gone by now, and its end must not have freed the source's block.
  EXPECT_FALSE(imaging::GlobalLock(GetForm(kFormPackedBitmap).result).empty());
}

TEST_F(RamstorTest, TheLibraryCopiesPagesFromAndToAFile) {
  const std::string path = os::NativePath("C:\\TARNEL\\PAGES.TIF");
  {
    const Tiff writer = OpenTiff(path, "w");
    WritePage(writer.get(), kBilevel, {COMPRESSION_CCITTFAX4, 16});
    WritePage(writer.get(), kRgb, {COMPRESSION_NONE, 2});
  }
  OwnedSettings settings;
  GRXSETTINGSOPEN(settings.slot());
  const StorageObject file(Pagestor());
  file.Set(SFI_FILENAME, AsParam(path.c_str()));
  for (const int page : {1, 2}) {
    ASSERT_EQ(OpenPage(file, SFM_OPENREAD, page), SFE_NONE);
    ASSERT_EQ(GRXIMAGECOPY(file.handle(), ram.handle(), settings.get()), SFE_NONE);
    file.Send(SFM_CLOSE);
    // The file has fewer than 9 pages, so each copy is added at the end, which gives the first two
    // pages and then both again.
    ASSERT_EQ(OpenPage(file, SFM_OPENWRITE, 9), SFE_NONE);
    ASSERT_EQ(GRXIMAGECOPY(ram.handle(), file.handle(), settings.get()), SFE_NONE);
    file.Send(SFM_CLOSE);
  }
  EXPECT_THAT(ReadPages(path), ElementsAre(kBilevel, kRgb, kBilevel, kRgb));
}

}  // namespace
}  // namespace tarnel::test
