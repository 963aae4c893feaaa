// The plug-ins under a host that brings its own manager: its memory, and its DEFSTORAGEPROC.
#include <filesystem>
#include <map>

#include "filters/testing/host.h"
#include "platform/os/path.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace {

// By instance and code.
std::map<const void*, std::map<uint16_t, intptr_t>> hostCodes;

}  // namespace

// Unlike the library's it takes every code, has no defaults, and answers a set with 0.
intptr_t DEFSTORAGEPROC(void* instance, uint32_t message, intptr_t param, int16_t* /*error*/) {
  using namespace tarnel;
  intptr_t& value = hostCodes[instance][LowWord(message)];
  if (HighWord(message) == SFM_GETINFO) return value;
  if (HighWord(message) == SFM_SETINFO) value = param;
  if (HighWord(message) == SFM_SETBITS) value |= param;
  if (HighWord(message) == SFM_CLEARBITS) value &= ~param;
  if (HighWord(message) == SFM_TERM) hostCodes.erase(instance);
  return 0;
}

namespace tarnel::test {
namespace {

class OwnManagerTest : public SandboxTest {
 protected:
  void TearDown() override {
    if (proc) Send(SFM_TERM);
    EXPECT_EQ(imaging::LiveHandleCount(), 0);
  }

  // Makes an object for a page like `picture`, coded as Group 4.
  void Begin(StorageProc* filter) {
    proc = filter;
    memory.resize(proc(nullptr, StorageMessage(SFM_INSTANCESIZE), 0, nullptr));
    Send(SFM_INIT);
    for (const auto& [code, value] : Codes{{SFI_WIDTH, picture.width},
                                           {SFI_HEIGHT, picture.height},
                                           {SFI_COMPRESSION, SFK_G4},
                                           {SFI_OPTIONS, SFO_CCITTMSBFIRST}}) {
      Send(SFM_SETINFO, code, value);
    }
  }

  StorageReply Send(StorageClass message, uint16_t low = 0, intptr_t param = 0) {
    return CallStorageProc(proc, memory.data(), StorageMessage(message, low), param);
  }

  const Picture picture = SamplePicture(32, 9);
  const Bytes coded = Encode(picture, {COMPRESSION_CCITTFAX4}).front();
  StorageProc* proc = nullptr;
  std::vector<std::byte> memory;
};

TEST_F(OwnManagerTest, PagestorNeedsNothingButTheDefaultProcedure) {
  EXPECT_THAT(RunProgram({"nm", "-DCu", BuildPath("lib/pagestor.so")}).output,
              ::testing::Not(::testing::HasSubstr("tarnel")));

  const std::string path = os::NativePath("C:\\PAGE.TIF");
  Begin(Pagestor());
  Send(SFM_SETINFO, SFI_FILENAME, AsParam(path.c_str()));
  // Without the state that says it is writing, no page joins; and a file that gets none goes.
  ASSERT_EQ(Send(SFM_OPENWRITE), 0);
  ASSERT_EQ(Send(SFM_CLOSE), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_EQ(Send(SFM_OPENWRITE), 0);
  hostCodes[memory.data()][SFI_STATE] = kStateOpen | kStateWriting;
  Send(SFM_WRITE, coded.size(), AsParam(coded.data()));
  ASSERT_EQ(Send(SFM_CLOSE), 0);
  EXPECT_THAT(ReadPages(path), ::testing::ElementsAre(picture));
}

TEST_F(OwnManagerTest, RamstorDecodesAndDraws) {
  Begin(Ramstor());
  Send(SFM_SETBITS, SFI_OPTIONS, SFO_BLACKISZERO);
  Send(SFM_WRITE, coded.size(), AsParam(coded.data()));
  Send(SFM_SETINFO, SFI_IMAGEFORM, kFormBitmap);
  const StorageReply bitmap = Send(SFM_GETINFO, SFI_IMAGEHANDLE);
  ASSERT_EQ(bitmap.error, SFE_NONE);

  const imaging::Owned<imaging::DeleteDC> context(imaging::CreateCompatibleDC());
  Bytes rows(picture.pixels.size());
  ASSERT_TRUE(imaging::GetDIBits(context.get(), bitmap.result, rows));
  EXPECT_EQ(rows, BitmapRows(picture));
}

}  // namespace
}  // namespace tarnel::test
