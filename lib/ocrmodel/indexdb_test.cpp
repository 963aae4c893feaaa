#include "lib/ocrmodel/indexdb.h"

#include "lib/lmr/lmrixd.h"
#include "lib/lmr/lmrixv.h"
#include "lib/ocrmodel/model_fixture.h"

namespace tarnel {
namespace {

constexpr ZoneRect kRect{10, 20, 30, 40};
constexpr ZoneRect kOtherRect{50, 60, 70, 80};

class IndexDbTest : public test::ModelTest {
 protected:
  // Another class has a zone at a place that the tests use too.
  IndexDbTest() {
    EXPECT_EQ(other.AddDescriptor(text, 1, 2, {1, 1, 2, 2}), kOk);
    EXPECT_EQ(other.SaveClassValidateText("C:\\OTHER.TIF"), kOk);
  }

  ~IndexDbTest() override {
    EXPECT_EQ(Zones(other).size(), 1);
    EXPECT_EQ(SampleFile(other), "C:\\OTHER.TIF");
  }

  static ZoneList Zones(CIndexDb& of) {
    ZoneList list;
    int16_t count = -1;
    EXPECT_EQ(of.BuildZoneList(list, count), kOk);
    EXPECT_EQ(count, list.size());
    return list;
  }

  static std::string SampleFile(CIndexDb& of) {
    std::string path;
    return of.LoadClassValidateText(path) == kNoSuchEntry ? "no record" : path;
  }

  std::vector<IndexDescRecord> Descriptors() { return Stored<LmrIndexDesc>({docClass.id}); }

  const LmrId text = docClass.fieldIds[0];
  const LmrId number = docClass.fieldIds[1];
  CIndexDb other{&database, test::AddDocClass(database, {.name = "Other"}).id, &environment};
  CIndexDb zones{&database, docClass.id, &environment};
};

TEST_F(IndexDbTest, ANewDescriptorGetsDisplayValuesByItsFieldsType) {
  EXPECT_EQ(zones.AddDescriptor(text, 1, 1, kRect), kOk);
  EXPECT_EQ(zones.AddDescriptor(number, 1, 2, kRect), kOk);
  EXPECT_EQ(zones.AddDescriptor(text, 2, 1, kOtherRect), kOk);
  EXPECT_EQ(zones.AddDescriptor(0x00123456, 1, 3, kRect), kOk);
  EXPECT_EQ(boxes.TakeTexts(), Texts{Text(kErrFieldTemplateFind)});

  std::vector<std::vector<int>> stored;
  for (const IndexDescRecord& d : Descriptors()) {
    stored.push_back(
        {d.page, d.zone, d.left, d.bottom, d.displayScale, d.displayWidth, d.displayOrder});
  }
  EXPECT_EQ(stored, (std::vector<std::vector<int>>{{2, 1, 50, 80, 100, 40, 9999},
                                                   {1, 2, 10, 40, 100, 0, 9999},
                                                   {1, 3, 10, 40, 100, 0, 9999}}));
}

TEST_F(IndexDbTest, FindsAndChangesZonesByPlace) {
  ASSERT_EQ(zones.AddDescriptor(text, 2, 2, kRect), kOk);
  ExpectReported(zones.UpdateDescriptor(number, 1, 2, kOtherRect), kErrDescriptorFind);
  EXPECT_FALSE(zones.FieldHasZone(docClass.id, number));
  ASSERT_EQ(zones.AddDescriptor(number, 1, 1, kRect), kOk);
  EXPECT_EQ(zones.UpdateDescriptor(number, 1, 2, kOtherRect), kOk);
  EXPECT_TRUE(zones.FieldHasZone(docClass.id, number));

  int32_t fieldId = 0;
  ZoneRect rect;
  EXPECT_EQ(zones.LoadZoneAt(1, 2, fieldId, rect), kOk);
  EXPECT_EQ(fieldId, number);
  ExpectReported(zones.LoadZoneAt(1, 1, fieldId, rect), kErrDescriptorFind);
  EXPECT_EQ(zones.GetZoneRect(1, 1, rect), LMR_NOT_FOUND);
  EXPECT_EQ(rect, kOtherRect);

  EXPECT_EQ(zones.ZoneRectChanged(1, 2, kRect), kAnswerYes);
  EXPECT_EQ(zones.SetDescriptorZone(number, kRect), kOk);
  EXPECT_EQ(zones.ZoneRectChanged(1, 2, kRect), kAnswerNo);

  EXPECT_EQ(zones.IsFieldOnOtherZone(1, 2, number), kAnswerNo);
  EXPECT_EQ(zones.IsFieldOnOtherZone(1, 2, text), kAnswerYes);
  EXPECT_EQ(zones.IsFieldOnOtherZone(1, 2, docClass.fieldIds[2]), kNoSuchEntry);

  EXPECT_EQ(zones.RenumberZone(2, 2, 1), kOk);
  EXPECT_EQ(zones.RenumberZone(2, 1, 0), kOk);
  ExpectReported(zones.RenumberZone(2, 2, 1), kErrDescriptorFind);
  EXPECT_EQ(Zones(zones), (ZoneList{{docClass.id, ZONE_MANUAL, number, 1, 2},
                                    {docClass.id, ZONE_MANUAL, text, 2, 1}}));
}

TEST_F(IndexDbTest, ClearingKeepsTheRecords) {
  ASSERT_EQ(zones.AddDescriptor(text, 1, 1, kRect), kOk);
  ASSERT_EQ(zones.AddDescriptor(number, 1, 2, kRect), kOk);
  EXPECT_EQ(zones.ClearDescriptorZone(text), kOk);
  EXPECT_FALSE(zones.FieldHasZone(docClass.id, text));
  EXPECT_EQ(zones.IsFieldOnOtherZone(1, 2, text), kNoSuchEntry);
  EXPECT_EQ(Zones(zones).size(), 1);
  EXPECT_EQ(zones.ClearAllDescriptorZones(), kOk);
  EXPECT_EQ(Zones(zones).size(), 0);
  EXPECT_EQ(Descriptors().size(), 2);

  EXPECT_EQ(zones.ClearClassValidateText(), kOk);
  EXPECT_EQ(SampleFile(zones), "no record");
  EXPECT_EQ(zones.SaveClassValidateText("first"), kOk);
  EXPECT_EQ(zones.SaveClassValidateText(std::string(300, 's')), kOk);
  EXPECT_EQ(SampleFile(zones), std::string(250, 's'));
  EXPECT_EQ(zones.ClearClassValidateText(), kOk);
  EXPECT_EQ(SampleFile(zones), "");
}

TEST_F(IndexDbTest, DeletesDescriptorsAndTheValidationRecord) {
  ASSERT_EQ(zones.SaveClassValidateText("C:\\A.TIF"), kOk);
  EXPECT_EQ(zones.DeleteAll(docClass.id), kOk);
  EXPECT_EQ(SampleFile(zones), "C:\\A.TIF") << "it goes only with descriptors";

  for (const LmrId field : docClass.fieldIds)
    ASSERT_EQ(zones.AddDescriptor(field, 1, 1, kRect), kOk);
  EXPECT_EQ(zones.DeleteDescriptor(text), kOk);
  ExpectReported(zones.DeleteDescriptor(text), kErrDescriptorFind);
  FailEachEngineCall([&] { return zones.DeleteAll(docClass.id); },
                     [&] {
                       EXPECT_EQ(Descriptors().size(), 2);
                       EXPECT_EQ(SampleFile(zones), "C:\\A.TIF");
                     });
  EXPECT_EQ(Descriptors().size(), 0);
  EXPECT_EQ(SampleFile(zones), "no record");

  ExpectReported(zones.DeleteClassValidate(), kErrValidationOpen);
  ASSERT_EQ(zones.SaveClassValidateText("C:\\A.TIF"), kOk);
  EXPECT_EQ(zones.DeleteClassValidate(), kOk);
  EXPECT_EQ(SampleFile(zones), "no record");
}

TEST_F(IndexDbTest, UnderTheLockOptionAZoneAndItsSampleFileAreOneTransaction) {
  const auto save = [&] {
    {
      const ScopedLockOption locks(zones.m_lockMask, kManualZoneLocks);
      TARNEL_TRY(zones.AddDescriptor(text, 1, 1, kRect));
    }
    return zones.SaveClassValidateText("C:\\A.TIF");
  };
  FailEachEngineCall(save, [&] {
    EXPECT_EQ(Descriptors().size(), 0);
    EXPECT_EQ(SampleFile(zones), "no record");
  });
  ASSERT_EQ(Descriptors().size(), 1);
  EXPECT_EQ(Descriptors()[0].displayWidth, 40);
  EXPECT_EQ(SampleFile(zones), "C:\\A.TIF");
}

}  // namespace
}  // namespace tarnel
