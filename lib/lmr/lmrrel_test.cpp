/*
 * Checks the release records on a test database: how the times are parsed and formatted, which
 * adds are refused, and which records a filter finds. Each test fills in a record step by step, so
 * that one missing value at a time causes the refusal.
 */
#include "lib/lmr/lmrrel.h"

#include "tests/support/records.h"

namespace tarnel {
namespace {

using testing::ElementsAre;

using ReleaseTest = test::ConnectionTest;

TEST_F(ReleaseTest, KeepsItsTimesPerClass) {
  // The record of class 8 is there so that the later read for class 7 has something to leave out.
  test::AddRecord<LmrRelease>(database, {.docClassId = 8});
  LmrRelease release;
  ASSERT_EQ(release.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(release.SetStartTime("10:30 PM", "h:mm"), kOk);
  EXPECT_EQ(release.SetEndTime("6.00", "hh:mm"), kErrTimeText);
  EXPECT_EQ(release.SetEndTime("6.00", "d.MM"), kErrTimePicture);
  EXPECT_EQ(release.Add(kCommit), kErrNoClassId);
  EXPECT_THAT(test::TakeErrorLog(),
              ElementsAre("0x00021010", "LmrRelease::SetEndTime", "0x0002100e",
                          "LmrRelease::SetEndTime", "0x00021003", "LmrRelease::Add"));
  release.record.docClassId = 7;
  // The class is set by now, so this refusal comes from kKeepOpen on an object opened with
  // kOpenNormal.
  EXPECT_EQ(release.Add(kKeepOpen), kErrNotAllowed);
  ASSERT_EQ(release.Add(kCommit), kOk);

  const auto stored = test::ReadAll<LmrRelease>(database, {.docClassId = 7});
  ASSERT_EQ(stored.size(), 1u);
  release.record = stored[0];
  EXPECT_EQ(release.GetStartTime(), "22:30:00");
  // The failed SetEndTime calls left the initial time, and an unusable picture falls back to the
  // default form.
  EXPECT_EQ(release.GetEndTime("not a picture"), "00:00:00");
}

TEST_F(ReleaseTest, ColumnsAreFoundByClassOrByColumn) {
  for (const ReleaseColRecord& column : {ReleaseColRecord{7, 1}, {8, 2}, {7, 2}}) {
    test::AddRecord<LmrReleaseCol>(database, column);
  }
  const auto count = [&](const ReleaseColFilter& filter) {
    return test::ReadAll<LmrReleaseCol>(database, filter).size();
  };
  EXPECT_EQ(count({.docClassId = 7}), 2u);
  EXPECT_EQ(count({.docClassId = 7, .columnId = 2}), 1u);
  EXPECT_EQ(count({.columnId = 2}), 2u);

  LmrReleaseCol column;
  ASSERT_EQ(column.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(column.Add(kCommit), kErrNoClassId);
  column.record.docClassId = 7;
  EXPECT_EQ(column.Add(kCommit), kErrNoFieldId);
}

}  // namespace
}  // namespace tarnel
