// What both plug-ins have in common, and the manager that drives them.
#include "filters/testing/host.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel::test {
namespace {

// One row of expectations per plug-in. `key` and `options` are what a new object answers for
// SFI_COMPRESSION and SFI_OPTIONS. `constants` must follow the order of `codes` in the first test,
// which leaves out SFI_EXTENSION because that is a text.
struct Plugin {
  const char* name;
  StorageProc* (*proc)();
  intptr_t instanceSize;
  std::array<intptr_t, 6> constants;
  std::string_view extension;
  intptr_t key;
  intptr_t options;
};

class FilterTest : public SandboxTest, public ::testing::WithParamInterface<Plugin> {
 protected:
  // `length` travels in the error word, where CopyText looks for the buffer size. The '#' fill
  // shows which bytes a call left alone, and 300 bytes have room for the longest description, 255
  // and its NUL.
  StorageReply GetText(StorageCode code, int16_t length) {
    text.assign(300, '#');
    return object.Send(SFM_GETINFO, code, AsParam(text.data()), length);
  }

  const StorageObject object{GetParam().proc()};
  std::string text;
};

INSTANTIATE_TEST_SUITE_P(
    , FilterTest,
    ::testing::Values(
        Plugin{"pagestor", Pagestor, 4352, {16, 48, 1, 0x2052A, 3, 0x213F}, "TIF", 8, 8},
        Plugin{"ramstor", Ramstor, 1424, {0, 0, 14, 512, 0, 0x4410}, "", 16, 10}),
    [](const auto& test) { return test.param.name; });

TEST_P(FilterTest, TellsItsConstantsAndRefusesToChangeThem) {
  // The high word 2 is SFM_INSTANCESIZE, which Serve answers before it looks at the instance, so
  // null will do.
  EXPECT_EQ(GetParam().proc()(nullptr, 0x20000, 0, nullptr), GetParam().instanceSize);
  EXPECT_EQ(object.Get(SFI_COMPRESSION), GetParam().key);
  EXPECT_EQ(object.Get(SFI_OPTIONS), GetParam().options);
  EXPECT_EQ(object.Get(SFI_QUALITY), 75);
  const std::array codes = {SFI_DESC150, SFI_DESC151, SFI_DESC152,
                            SFI_DESC153, SFI_DESC155, SFI_DESC156};
  for (size_t i = 0; i < codes.size(); ++i) {
    // The set comes first, so that the get also proves that a refused set changed nothing.
    EXPECT_EQ(object.Set(codes[i], 1), SFE_READONLY);
    EXPECT_EQ(object.Get(codes[i]), GetParam().constants[i]);
  }
  EXPECT_EQ(GetText(SFI_EXTENSION, 4), std::ssize(GetParam().extension));
  EXPECT_EQ(text.c_str(), GetParam().extension);
  for (const auto code : {SFI_FILENAMELEN, SFI_DATASIZE, SFI_POSHIGH, SFI_POSLOW, SFI_EXTENSION}) {
    EXPECT_EQ(object.Set(code, 1), SFE_READONLY) << code;
  }
}

TEST_P(FilterTest, CutsTextsToTheBuffer) {
  object.Set(SFI_DESCRIPTION, AsParam("0123456789"));
  EXPECT_EQ(GetText(SFI_DESCRIPTION, 11), 10);
  EXPECT_EQ(GetText(SFI_DESCRIPTION, 10), StorageReply(9, SFE_TRUNCATED));
  EXPECT_EQ(GetText(SFI_DESCRIPTION, 4), StorageReply(3, SFE_TRUNCATED));
  // Three characters and the NUL fill the 4 bytes, and the '#' behind them must survive. The
  // explicit 5 keeps the NUL inside the expected string.
  EXPECT_EQ(text.substr(0, 5), std::string("012\0#", 5));
  EXPECT_EQ(GetText(SFI_DESCRIPTION, 0), SFE_TRUNCATED);
  EXPECT_EQ(text[0], '#');

  // There is no NUL within the 256 bytes, so the filter must stop by its own limit of 255.
  const std::vector<char> unterminated(256, 'x');
  object.Set(SFI_DESCRIPTION, AsParam(unterminated.data()));
  EXPECT_EQ(GetText(SFI_DESCRIPTION, 300), 255);
}

TEST_P(FilterTest, RefusesNullBuffers) {
  for (const auto code : {SFI_DESCRIPTION, SFI_PALETTE}) {
    EXPECT_EQ(object.Send(SFM_GETINFO, code, 0, 10), SFE_NULLPOINTER);
    EXPECT_EQ(object.Set(code, 0), SFE_NULLPOINTER);
  }
  for (const auto message : {SFM_READ, SFM_WRITE, SFM_CLONE}) {
    // For a transfer the 1 is the byte count: Serve refuses a missing buffer only if the count is
    // not 0.
    EXPECT_EQ(object.Send(message, 1), SFE_NULLPOINTER);
  }
}

// A host may bring its own instance memory, of exactly the size asked for, and no error word.
TEST_P(FilterTest, WorksInBareMemoryAndPassesOnWhatItDoesNotKnow) {
  StorageProc* proc = GetParam().proc();
  std::vector<std::byte> memory(GetParam().instanceSize);
  const auto send = [&](StorageClass message, uint16_t low = 0, intptr_t param = 0) {
    return proc(memory.data(), StorageMessage(message, low), param, nullptr);
  };
  send(SFM_INIT);
  send(SFM_SETINFO, SFI_XRES, 200);
  EXPECT_EQ(send(SFM_SETINFO, SFI_XRES, 300), 200);
  // Asking the manager directly shows that it holds the resolution set through the plug-in.
  EXPECT_EQ(DEFSTORAGEPROC(memory.data(), StorageMessage(SFM_GETINFO, SFI_XRES), 0, nullptr), 300);
  char untouched = '#';
  // Without an error word the buffer length reads as 0, so nothing may be written.
  EXPECT_EQ(send(SFM_GETINFO, SFI_EXTENSION, AsParam(&untouched)), 0);
  EXPECT_EQ(untouched, '#');
  for (const uint32_t unknown : {6, 9, 19}) {
    EXPECT_EQ(CallStorageProc(proc, memory.data(), unknown << 16), SFE_NOTSUPPORTED);
  }
  send(SFM_TERM);
}

TEST_P(FilterTest, ExportsOnlyItsEntryPoints) {
  const std::string file = BuildPath(std::string("lib/") + GetParam().name + ".so");
  // nm sorts by name and the whole output is compared, so one more exported symbol fails the test.
  EXPECT_EQ(RunProgram({"nm", "-D", "--defined-only", "--format=just-symbols", file}).output,
            "STORAGEPROC\nWEP\n");
}

TEST_P(FilterTest, FindsTheManagerBesideItOnceInstalled) {
  for (const char* folder : {"platform/imaging", "filters"}) {
    ASSERT_EQ(
        RunProgram({"cmake", "--install", BuildPath(folder), "--prefix", root.path()}).exitCode, 0);
  }
  const std::string file = root.path() + "/lib/" + GetParam().name + ".so";
  // The path must lie under the new prefix; a plug-in that still found the library in the build
  // tree would fail here.
  EXPECT_THAT(RunProgram({"ldd", file}).output,
              ::testing::HasSubstr("libtarnel-imaging.so => " + root.path()));
  imaging::Filter installed;
  ASSERT_EQ(installed.Load(file), SFE_NONE);
  EXPECT_EQ(StorageObject(installed.proc()).Get(SFI_COMPRESSION), GetParam().key);
}

TEST(StorageManagerTest, ReportsWhatIsNoFilterOrNoObject) {
  imaging::Filter filter;
  EXPECT_EQ(filter.Load(BuildPath("lib/missing.so")), SFE_NOTFOUND);
  EXPECT_EQ(filter.Load(BuildPath("lib/libtarnel-imaging.so")), SFE_BADFILE);
  EXPECT_EQ(StorageObject(filter.proc()).error(), SFE_NULLPOINTER);

  // The temporary object dies at the end of this statement, so its handle is stale when it is used
  // below.
  const StorageHandle ended = StorageObject(Ramstor()).handle();
  const StorageObject memory(Ramstor());
  EXPECT_EQ(STORAGEGETINFO(ended, SFI_WIDTH), SFE_NOTFOUND);
  EXPECT_EQ(STORAGECLONE(memory.handle(), StorageObject(Pagestor()).handle()), SFE_BADVALUE);
}

TEST(StorageManagerTest, KeepsTheState) {
  const StorageObject memory(Ramstor());
  EXPECT_EQ(memory.Get(SFI_HANDLE), memory.handle());
  memory.Send(SFM_OPENWRITE);
  // Open and writing, 0x1 and 0x2. A second open is refused until the close, and the STORAGEOPEN
  // after it sets 0x1 alone.
  EXPECT_EQ(memory.Get(SFI_STATE), 0x3);
  EXPECT_EQ(STORAGEOPEN(memory.handle()), SFE_BUSY);
  memory.Send(SFM_CLOSE);
  EXPECT_EQ(STORAGEOPEN(memory.handle()), SFE_NONE);
  EXPECT_EQ(memory.Get(SFI_STATE), 0x1);
}

}  // namespace
}  // namespace tarnel::test
