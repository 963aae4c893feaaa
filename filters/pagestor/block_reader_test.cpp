// What the plug-in's messages don't show of the block reader and the other small routines.
#include "filters/pagestor/block_reader.h"

#include "filters/common/far_memory.h"
#include "filters/pagestor/dos.h"
#include "filters/pagestor/packbits.h"
#include "filters/testing/host.h"
#include "tests/support/sandbox.h"

namespace tarnel::filters {
namespace {

class BlockReaderTest : public test::SandboxTest {
 protected:
  void Attach(std::string_view content) {
    // Lets one test attach several contents in turn.
    BlkDetach(reader);
    test::PutFile("C:\\FILE", content);
    ASSERT_EQ(BlkAttach(reader, "C:\\FILE", os::Access::kRead, os::Share::kDenyNone),
              os::Error::kNone);
  }

  BlkReader reader;
};

TEST_F(BlockReaderTest, ServesASeekWithinTheBlockWithoutTheFile) {
  // The file has 514 bytes: 'b' is the last of the first block, 'c' and 'd' are alone in the
  // second.
  Attach(std::string(511, 'a') + "bcd");
  std::array<std::byte, 8> bytes{};
  BlkSeek(reader, 510);
  EXPECT_EQ(BlkRead(reader, bytes), 4);

  // From here on the file can't be read, so whatever still arrives comes from the block.
  const test::ScopedFault broken(os::Operation::kRead, "FILE", os::Error::kHardIo);
  BlkSeek(reader, 513);
  EXPECT_EQ(BlkGetc(reader), 'd');
  // Byte 511 is in the first block, which the second has replaced, so it needs the broken file.
  BlkSeek(reader, 511);
  EXPECT_EQ(BlkGetc(reader), kEndOfFile);
}

TEST_F(BlockReaderTest, ARowOfShortReadsGivesEveryByteUpToTheEnd) {
  const test::Bytes pixels = test::SamplePicture(1000, 150, 8).pixels;
  Attach(std::string(pixels.begin(), pixels.end()));
  test::Bytes read;
  // Each read starts where the last one ended, so all of them use the 64 KB block. Its first
  // border, at 65536, falls 343 bytes into the line that starts at 65193.
  for (test::Bytes line(701); !line.empty();) {
    line.resize(BlkRead(reader, std::as_writable_bytes(std::span(line))));
    read.insert(read.end(), line.begin(), line.end());
  }
  EXPECT_TRUE(read == pixels);
}

TEST_F(BlockReaderTest, SeeksFromEveryOrigin) {
  Attach("abcdef");
  EXPECT_EQ(BlkSeek(reader, -2, SEEK_END), 4);
  EXPECT_EQ(BlkSeek(reader, -3, SEEK_CUR), 1);
  // From 1 this would lead to -1. The last line shows that neither refused seek moved the
  // position.
  EXPECT_EQ(BlkSeek(reader, -2, SEEK_CUR), kBadSeek);
  EXPECT_EQ(BlkSeek(reader, 0, 3), kBadSeek);
  EXPECT_EQ(BlkGetc(reader), 'b');
}

TEST_F(BlockReaderTest, UnpacksAWindowOfALine) {
  std::string out(4, '.');
  const auto unpack = [&](std::string_view coded, size_t skip, size_t length) {
    Attach(coded);
    return TiffUnpackBits(reader, std::as_writable_bytes(std::span(out)), skip, length);
  };
  // The runs give "ab", "xxx" and "wxyz", nine bytes. Behind the first three, "xxwx" fills the
  // output, and the rest of the line is still consumed.
  EXPECT_EQ(unpack("\1ab\xFEx\3wxyz!", 3, 9), 4);
  EXPECT_EQ(out, "xxwx");
  EXPECT_EQ(BlkGetc(reader), '!');
  // The file ends between two runs here, and within a literal of three bytes in the next line.
  EXPECT_EQ(unpack("\1ab", 0, 3), SFE_FAIL);
  EXPECT_EQ(unpack("\2ab", 0, 3), SFE_BADDATA);
}

TEST(FarMemoryTest, TextCopiesStopAtTheNulOrTheCount) {
  std::string text = "########";
  FarStrCpy(text.data(), "abcde");
  // Stops after its NUL without padding up to 8, so "de" survives. The next copy reaches its count
  // first and writes no NUL.
  FarStrNCpy(text.data(), "xy", 8);
  FarStrNCpy(text.data(), "123", 1);
  EXPECT_EQ(text, std::string("1y\0de\0##", 8));
}

TEST(DosTest, TellsHundredthsAndTheWeekdayAndMapsErrors) {
  test::FakeClock clock;
  // 29 February 2000 was a Tuesday, which is weekday 2.
  clock.now = {2000, 2, 29, 23, 59, 58, 987};
  DosDateTime now{};
  EXPECT_EQ(GetDateTime(now), SFE_NONE);
  EXPECT_EQ(now.milliseconds, 980);
  EXPECT_EQ(now.weekday, 2);

  EXPECT_EQ(MapDosError(os::Error{4}), SFE_FAIL);
  EXPECT_EQ(MapDosError(os::Error{53}), SFE_NOTFOUND);
  EXPECT_EQ(MapDosError(os::Error{65}), SFE_ACCESS);
}

}  // namespace
}  // namespace tarnel::filters
