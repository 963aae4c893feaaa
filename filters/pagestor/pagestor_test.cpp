// The TIFF filter's codes and its file as a whole.
#include "filters/pagestor/pagestor_fixture.h"

namespace tarnel::test {
namespace {

const Picture kPicture = SamplePicture(24, 5);

// The rows share one object and run in order, so a reply carries the value that an earlier row
// left: page 65537 answers 0, and page 2 then answers 65537. A refused value keeps the old one,
// and a reply such as {2, SFE_BADVALUE} pairs it with the error. Access 1 is taken but reads back
// as 2.
TEST_F(PagestorTest, ChecksTheValuesOfItsCodes) {
  const struct {
    StorageCode code;
    intptr_t value;
    StorageReply reply;
    intptr_t kept;
  } cases[] = {
      {SFI_ACCESS, 1, 0, 2},
      {SFI_ACCESS, 3, {2, SFE_BADVALUE}, 2},
      {SFI_FILEOPTION, 1, SFE_NOTSUPPORTED, 2},
      {SFI_FILEOPTION, 2, 2, 2},
      {SFI_FILEOPTION, 3, SFE_BADVALUE, 2},
      {SFI_RESUNIT, 1, {2, SFE_BADVALUE}, 2},
      {SFI_RESUNIT, 3, 2, 3},
      {SFI_COMPRESSION, SFK_RLELINES, SFE_BADKEY, SFK_G4},
      {SFI_COMPRESSION, SFK_LZW, SFK_G4, SFK_LZW},
      {SFI_PAGE, 65537, 0, 65537},
      {SFI_PAGE, 2, 65537, 2},
  };
  EXPECT_EQ(tiff.Get(SFI_STATE), kStateReadOnly);
  for (const auto& [code, value, reply, kept] : cases) {
    EXPECT_EQ(tiff.Set(code, value), reply) << code << " = " << value;
    EXPECT_EQ(tiff.Get(code), kept) << code << " = " << value;
  }
  EXPECT_EQ(tiff.Get(SFI_STATE), 0);
  EXPECT_EQ(tiff.Set(SFI_PAGECOUNT, 1), SFE_READONLY);

  EXPECT_EQ(tiff.Send(SFM_SETBITS, SFI_OPTIONS, 0x2), 0xA);
  // The bits change although the error is reported: 0xA with 0x804 set is 0x80E, and clearing 0x4
  // then leaves 0x80A.
  EXPECT_EQ(tiff.Send(SFM_SETBITS, SFI_OPTIONS, 0x804), StorageReply(0x80E, SFE_BADVALUE));
  EXPECT_EQ(tiff.Send(SFM_CLEARBITS, SFI_OPTIONS, 0x4), StorageReply(0x80A, SFE_BADVALUE));
  tiff.Set(SFI_COMPRESSION, SFK_JPEG);
  EXPECT_EQ(tiff.Get(SFI_OPTIONS), 8);
}

TEST_F(PagestorTest, KeepsItsFileWhileOpen) {
  Craft({});
  ASSERT_EQ(OpenToRead(), SFE_NONE);
  EXPECT_EQ(tiff.Set(SFI_FILENAME, AsParam("C:\\OTHER.TIF")), SFE_BUSY);
  EXPECT_EQ(tiff.Set(SFI_ACCESS, 2), SFE_BUSY);
  EXPECT_EQ(tiff.Set(SFI_FILEOPTION, 2), SFE_BUSY);
  EXPECT_EQ(tiff.Send(SFM_DELETE), SFE_ACCESS);
  EXPECT_EQ(Text(SFI_FILENAME), kName);

  // A failed open leaves the file closed.
  EXPECT_EQ(OpenToRead(2), SFE_FAIL);
  EXPECT_EQ(tiff.Send(SFM_DELETE), 0);
  EXPECT_EQ(OpenToRead(), SFE_NOTFOUND);
  // DOS error 2 means file not found, since the delete has removed it.
  EXPECT_EQ(tiff.Get(SFI_DOSERROR), 2);
}

TEST_F(PagestorTest, ANameThatFailsToParseDoesNotLeaveThePreviousFile) {
  Craft({});
  const std::string before = GetFile(kName);
  for (const std::string& bad : {std::string(), std::string("C:\\TARNEL\\"),
                                 std::string("C:\\*.TIF"), "C:\\" + std::string(125, 'x')}) {
    // A good name goes in first each round, so that the bad one has something to replace. With the
    // name gone, a message that would open or delete must find no file, even though Pages.tif is
    // still there.
    tiff.Set(SFI_FILENAME, AsParam(kName));
    EXPECT_EQ(tiff.Set(SFI_FILENAME, AsParam(bad.c_str())), SFE_NULLPOINTER) << bad;
    EXPECT_EQ(tiff.Get(SFI_FILENAMELEN), 0);
    for (const auto message : {SFM_OPENREAD, SFM_OPENWRITE, SFM_DELETE, SFM_DELETEPAGE}) {
      EXPECT_EQ(tiff.Send(message, 1), SFE_NOTFOUND);
    }
  }
  EXPECT_EQ(GetFile(kName), before);
}

TEST_F(PagestorTest, CountsPagesOncePerFile) {
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), SFE_READ);
  ASSERT_EQ(AddPage(tiff, 0, kPicture), SFE_NONE);
  OpenToRead(0);
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), 1);
  tiff.Send(SFM_CLOSE);
  EXPECT_EQ(AddPage(tiff, 0, kPicture), SFE_NOPAGE);
  ASSERT_EQ(AddPage(tiff, 2, kPicture), SFE_NONE);
  // The file now has two pages, but the count of 1 taken above is kept with the name. A copy under
  // another name is counted afresh and gives 2.
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), 1);

  PutFile("C:\\COPY.TIF", GetFile(kName));
  tiff.Set(SFI_FILENAME, AsParam((root.path() + "/c/copy.tif").c_str()));
  ASSERT_EQ(OpenToRead(), SFE_NONE);
  EXPECT_EQ(tiff.Get(SFI_PAGECOUNT), 2);
}

TEST_F(PagestorTest, ACloneTakesTheFileAndTheSettingsButNotThePage) {
  Craft({});
  SetCodes(tiff, {{SFI_ACCESS, 2}, {SFI_QUALITY, 10}});
  ASSERT_EQ(OpenToRead(), SFE_NONE);
  // Set after the open, because reading a directory resets the unit to inches. The clone still
  // answers 3, and 16 for the width that came from the page, while its page and state answer 0 and
  // its quality is 75, not 10.
  tiff.Set(SFI_RESUNIT, 3);
  const StorageObject clone(Pagestor());
  ASSERT_EQ(STORAGECLONE(clone.handle(), tiff.handle()), SFE_NONE);
  for (const auto& [code, value] : Codes{{SFI_ACCESS, 2},
                                         {SFI_RESUNIT, 3},
                                         {SFI_QUALITY, 75},
                                         {SFI_PAGE, 0},
                                         {SFI_STATE, 0},
                                         {SFI_WIDTH, 16}}) {
    EXPECT_EQ(clone.Get(code), value) << code;
  }
  EXPECT_EQ(STORAGEOPEN(clone.handle()), SFE_NONE);
}

TEST_F(PagestorTest, AWriterAdmitsReadersButNoSecondWriter) {
  ASSERT_EQ(AddPage(tiff, 0, kPicture), SFE_NONE);
  ASSERT_EQ(OpenPage(tiff, SFM_OPENWRITE, 1), SFE_NONE);
  const StorageObject other(Pagestor());
  other.Set(SFI_FILENAME, AsParam(kName));
  // While tiff has the file open for writing, neither a delete nor a second open for writing gets
  // in; 5 is the DOS error for access denied.
  EXPECT_EQ(other.Send(SFM_DELETEPAGE, 1), SFE_ACCESS);
  EXPECT_EQ(OpenPage(other, SFM_OPENWRITE, 2), SFE_ACCESS);
  EXPECT_EQ(other.Get(SFI_DOSERROR), 5);

  // The attempt to write has left it with read/write access.
  EXPECT_EQ(OpenPage(other, SFM_OPENREAD, 1), SFE_NONE);
  // A page being written joins the chain when it is completed, so the reader counts the one page
  // that was there before.
  EXPECT_EQ(other.Get(SFI_PAGECOUNT), 1);
  tiff.Send(SFM_CLOSE);
  EXPECT_EQ(other.Send(SFM_DELETEPAGE, 1), 0);
  EXPECT_EQ(AddPage(tiff, 2, kPicture), SFE_NONE);
}

}  // namespace
}  // namespace tarnel::test
