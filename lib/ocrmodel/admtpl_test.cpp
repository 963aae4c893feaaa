/*
 * Runs CAdminTemplate against the fixture's database, which starts with one class, "Invoices", and
 * its three index fields. Each test makes its calls through `admin`, compares the results and
 * outputs, and then takes the message boxes that the calls have raised. The box texts matter as
 * much as the codes, because the class shows most failures itself. Further classes, batches,
 * processes and files are added by the test that needs them.
 */
#include "lib/ocrmodel/admtpl.h"

#include "lib/lmr/lmrbat.h"
#include "lib/ocrmodel/model_fixture.h"

namespace tarnel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Stands for a class id and a field template id alike; both look-ups must fail on it.
constexpr LmrId kNoSuchId = 0x00123456;

class AdminTemplateTest : public test::ModelTest {
 protected:
  CAdminTemplate admin{&environment};
};

TEST_F(AdminTemplateTest, ReadsAndChangesAClass) {
  std::string name, description, directory;
  EXPECT_EQ(admin.GetDocClassName(&database, docClass.id, name, &description), kOk);
  EXPECT_EQ(name, "Invoices");
  EXPECT_EQ(description, "Incoming invoices");

  // 300 characters go in and 250 come back, while both calls still give kOk: the cut is not
  // reported.
  EXPECT_EQ(admin.SetBatchDirectory(&database, docClass.id, std::string(300, 'd')), kOk);
  EXPECT_EQ(admin.GetBatchDirectory(&database, docClass.id, directory), kOk);
  EXPECT_EQ(directory, std::string(250, 'd'));
}

TEST_F(AdminTemplateTest, ReportsAMissingClass) {
  std::string text = "unchanged";
  // The id exists but belongs to a field template, so the look-up must also tell the kinds of
  // record apart.
  ExpectReported(admin.GetDocClassName(&database, docClass.fieldIds[0], text), kErrClassMissing);
  EXPECT_THAT(test::ErrorLogLines().back(),
              testing::AllOf(HasSubstr(",0x000a0583,"), HasSubstr(",admtpl.cpp,")));

  // Two boxes for one failure: first the message of the error itself, then the warning led by the
  // number. 656771 is 0x000a0583, the code that the log line above holds in hexadecimal.
  EXPECT_EQ(admin.GetBatchDirectory(&database, kNoSuchId, text), kErrClassMissing);
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(Text(kErrClassMissing), "656771 -Error loading document class"));
  // Covers both failed calls, as each was given the same string.
  EXPECT_EQ(text, "unchanged");
}

TEST_F(AdminTemplateTest, AnEngineFailureShowsItsOwnMessageAndGivesTheStatusOrTheCode) {
  test::EngineFaults faults;
  faults.Fail(RdmCall::kReadRecord, kRdmIoError);
  std::string text;
  // The same failing read gives two kinds of result: the class look-up returns the engine's
  // status, the template look-up a code of its own. The boxes below are nevertheless alike, both
  // with the text of the engine's status.
  EXPECT_EQ(admin.GetDocClassName(&database, docClass.id, text), kErrEngine);
  EXPECT_EQ(admin.GetFieldTemplateName(&database, docClass.fieldIds[0], text),
            kErrFieldTemplateRead);
  EXPECT_EQ(boxes.TakeTexts(), Texts(2, Text(LmrFoldStatus(kRdmIoError))));

  // The step of a scan fails without a box.
  int16_t total = -1, numeric = -1;
  EXPECT_EQ(admin.CountIndexFields(&database, docClass.id, total, numeric), kErrEngine);
  // -1 is no possible count, so it shows that the output was left alone.
  EXPECT_EQ(total, -1);
}

TEST_F(AdminTemplateTest, FindsTheIndexQueueOnlyBeforeTheEndOfTheRoute) {
  // The second route shows that the OCR index queue does not count as "Index". In the third, the 0
  // ends the route, so the queue behind it is not seen.
  const std::pair<std::vector<int16_t>, ResultCode> kCases[] = {
      {{kQueueScan, kQueueOcrIndex, kQueueIndex, kQueueRelease}, kAnswerYes},
      {{kQueueScan, kQueueOcrIndex, kQueueRelease}, kAnswerNo},
      {{kQueueScan, 0, kQueueIndex}, kAnswerNo}};
  for (const auto& [route, answer] : kCases) {
    EXPECT_EQ(
        admin.CheckDocClassQueues(&database, test::AddDocClass(database, {.route = route}).id),
        answer);
  }
}

TEST_F(AdminTemplateTest, ListsTheIndexFieldsOfOneClass) {
  // A second class, so that a list which ignored the class id would show a "Date" too many.
  const auto other = test::AddDocClass(database, {.name = "Other", .fields = {{"Date", kSqlDate}}});
  const auto& ids = docClass.fieldIds;

  // The old item must be gone afterwards, as the combo is replaced and not extended.
  ListItems items = {{"stale", 1}};
  EXPECT_EQ(admin.FillIndexFieldCombo(&database, docClass.id, items), kOk);
  EXPECT_EQ(items, (ListItems{{"Vendor", ids[0]}, {"Number", ids[1]}, {"Amount", ids[2]}}));
  EXPECT_EQ(admin.FillFieldTemplateCombo(&database, items), kOk);
  // The combo of all templates also holds the other class's field, at index 3 behind the three of
  // docClass. The search below fails because case counts.
  EXPECT_EQ(CAdminTemplate::FindComboString(items, "Date"), 3);
  EXPECT_EQ(CAdminTemplate::FindListString(items, "date"), -1);

  // One element stands in the list beforehand. The call appends, so 1 + 3 gives 4 and "Amount"
  // lands at index 3.
  std::vector<IndexField> fields(1);
  EXPECT_EQ(admin.FillIndexFieldList(&database, docClass.id, fields), kOk);
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields[3], (IndexField{ids[2], "Amount", "", kSqlDecimal, 9, 2}));

  int16_t total = 0, numeric = 0;
  EXPECT_EQ(admin.CountIndexFields(&database, docClass.id, total, numeric), kOk);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(numeric, 2);

  EXPECT_EQ(admin.DocClassIndexExists(&database, docClass.id, ids[1]), kAnswerYes);
  EXPECT_EQ(admin.DocClassIndexExists(&database, docClass.id, other.fieldIds[0]), kAnswerNo);
  // An unknown template is a plain "no" here, without a box; the only box expected at the end of
  // the test comes from GetFieldType.
  EXPECT_EQ(admin.DocClassIndexExists(&database, docClass.id, kNoSuchId), kAnswerNo);

  EXPECT_EQ(admin.GetFieldType(&database, other.fieldIds[0]), kSqlDate);
  EXPECT_EQ(admin.GetFieldType(&database, kNoSuchId), kFieldTypeUnknown);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kErrFieldTemplateFind)));
}

TEST_F(AdminTemplateTest, ALockOptionKeepsItsLocksForTheCaller) {
  // With these options the call returns with its read locks still held, so the caller has to
  // release them, as the last line does.
  admin.m_lockMask = kLockClassFields | kLockOcrHeader;
  int16_t total = 0, numeric = 0;
  EXPECT_EQ(admin.CountIndexFields(&database, docClass.id, total, numeric), kOk);
  EXPECT_EQ(FormatLockList(database.heldLocks()), "DOCCLASS(r) FIELDTPL(r) DCIX(r) OCRHDR(r) ");
  database.ReleaseReadLocks();
}

TEST_F(AdminTemplateTest, LooksUpProcesses) {
  ProcessDescRecord process{.processId = 77};
  process.text = "A queue of our own";
  test::AddRecord<LmrProcessDesc>(database, process);
  std::string text;
  EXPECT_EQ(admin.GetProcessText(&database, 77, text), kOk);
  EXPECT_EQ(text, "A queue of our own");
  EXPECT_EQ(admin.FindProcessByName(&database, "OCR Index"), kOk);

  // The two failures differ in their codes but show the same text. The second one fails by case
  // alone, since "OCR Index" was found above.
  EXPECT_EQ(admin.GetProcessText(&database, 78, text), LMR_NOT_FOUND);
  EXPECT_EQ(admin.FindProcessByName(&database, "ocr index"), kErrDatabaseStep);
  EXPECT_EQ(boxes.TakeTexts(), Texts(2, Text(kErrProcessFind)));
}

TEST_F(AdminTemplateTest, WarnsOfTheBatchesOfTheClass) {
  // A batch of another class must not be counted. Class id 0 matches no batch either, rather than
  // standing for all classes.
  AddBatch(test::AddDocClass(database, {.name = "Other"}).id);
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, docClass.id), kAnswerNo);
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, 0), kAnswerNo);

  // This text must not turn up in the boxes below: the warning may not repeat an older message.
  admin.m_error.SetMessage("An earlier failure");
  AddBatch(docClass.id);
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, docClass.id), kAnswerYes);
  AddBatch(docClass.id);
  // The second batch changes the wording: one batch has a message without a number, two give the
  // other message with "2" filled in.
  EXPECT_EQ(admin.WarnIfBatchesExist(&database, docClass.id), kAnswerYes);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgOneBatch), Text(kMsgManyBatches, "2")));
}

TEST_F(AdminTemplateTest, ABatchThatIsHeldHidesNoOther) {
  const LmrId otherClass = test::AddDocClass(database, {.name = "Other"}).id;
  // The batch that will be held is added first, and the one to be found after it. The check has to
  // get past the held batch instead of stopping there.
  AddBatch(otherClass);
  AddBatch(docClass.id);
  LmrBatch held;
  held.filter.docClassId = otherClass;
  ASSERT_EQ(held.Open(database, kOpenNormal), kOk);
  const LmrCloseGuard guard(held);
  ASSERT_EQ(held.Next(), kOk);
  ASSERT_EQ(held.OpenBatchFile(), kOk);

  EXPECT_EQ(admin.WarnIfBatchesExist(&database, docClass.id), kAnswerYes);
  EXPECT_THAT(boxes.TakeTexts(), ElementsAre(Text(kMsgOneBatch)));
}

TEST_F(AdminTemplateTest, ChecksFilesAndCutsWarnings) {
  test::PutFile("C:\\MY DOCS\\A.TXT", "");
  // Case does not matter in the path. Below, 2 is the DOS error for a missing file and 3 the one
  // for a missing directory.
  EXPECT_EQ(CAdminTemplate::CheckFile("c:\\tarnel\\VLXMSG.TXT"), 0);
  EXPECT_EQ(CAdminTemplate::CheckFile("C:\\TARNEL\\NONE.TXT"), 2);
  EXPECT_EQ(CAdminTemplate::CheckFile("C:\\NONE\\A.TXT"), 3);
  // The file exists, yet the blank in its path decides the answer.
  EXPECT_EQ(CAdminTemplate::CheckFile("C:\\MY DOCS\\A.TXT"), 9999);

  // Without a number the text is cut to 199 characters. With one, only 175 characters of it follow
  // the "-5 -".
  CAdminTemplate::ShowWarning(std::string(250, 'w'), 0);
  CAdminTemplate::ShowWarning(std::string(250, 'w'), -5);
  EXPECT_THAT(boxes.TakeTexts(),
              ElementsAre(std::string(199, 'w'), "-5 -" + std::string(175, 'w')));
}

}  // namespace
}  // namespace tarnel
