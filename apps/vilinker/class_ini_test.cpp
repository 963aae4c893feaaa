#include "apps/vilinker/class_ini.h"

#include "tests/support/sandbox.h"

namespace tarnel::vilinker {
namespace {

class ClassIniTest : public test::SandboxTest {
 protected:
  FolderLevels Read() {
    FolderLevels levels;
    EXPECT_EQ(ReadFolderLevels(file, levels), kOk);
    return levels;
  }

  const std::string file = ClassIniPath("C:\\TARNEL", 0x2A);
  const release::LinkedClass plain{{20, "Binder"}, {{{9, "Shelf"}, {77, "Vendor"}}}};
};

TEST_F(ClassIniTest, FewerLevelsLeaveNoKeyOfTheOthersAndAnyNameComesBack) {
  const FolderLevels three{
      plain, {{1, "a,b;c"}, {{{2, "\"%2C 100%"}, {3, ";"}}, {{4, " x"}, {5, "ü,"}}}}, plain};
  ASSERT_EQ(WriteLogonDefaults(file, {"MAIN", "ADMIN"}), kOk);
  ASSERT_EQ(WriteFolderLevels(file, three), kOk);
  EXPECT_TRUE(Read() == three);

  ASSERT_EQ(WriteFolderLevels(file, {plain}), kOk);
  EXPECT_EQ(test::GetFile("C:\\TARNEL\\DATABASE\\INI\\0000002A.INI"),
            "[General]\r\nVIDefaultUser=ADMIN\r\nVILibServer=MAIN\r\n\r\n"
            "[Folder]\r\nFolderLevels=1\r\nFolder1Class=Binder,20\r\n"
            "Folder1Link1=Shelf,9;Vendor,77\r\nFolder1Links=1\r\n");

  ASSERT_EQ(WriteFolderLevels(file, {}), kOk);
  EXPECT_THAT(test::GetFile(file), Not(testing::HasSubstr("Folder")));
  EXPECT_EQ(ReadLogonDefaults(file).userId, "ADMIN");
}

TEST_F(ClassIniTest, OfADamagedFileWhatIsSoundIsRead) {
  test::PutFile(file,
                "[Folder]\nFolderLevels=4000000000\nFolder1Class=Binder,20\n"
                "Folder1Links=4000000000\nFolder1Link1=Shelf\nFolder1Link3=Shelf,9;Vendor,77\n"
                "Folder2Class=%\n");
  FolderLevels expected(kMaxFolderLevels);
  expected[0] = plain;
  EXPECT_TRUE(Read() == expected);
}

TEST_F(ClassIniTest, AFileOutOfReachIsNotTakenForAMissingOne) {
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(WriteFolderLevels(file, {}), kOk);

  const test::ScopedFault shut(os::Operation::kOpen, "INI", os::Error::kAccessDenied);
  FolderLevels levels;
  EXPECT_NE(ReadFolderLevels(file, levels), kOk);
  EXPECT_NE(WriteFolderLevels(file, {}), kOk);
}

}  // namespace
}  // namespace tarnel::vilinker
