/*
 * Takes field values from text to stored record and back in a private batch database. The tests
 * make the templates and documents they need through the fixture, run a value object through Open,
 * SetValue, Add or Find, and compare codes, texts and log entries. With kOpenNormal the lock masks
 * play no part, while the update and read-only tests depend on them.
 */
#include "lib/lmr/lmrbatv.h"

#include "lib/lmr/test_batches.h"

namespace tarnel {
namespace {

using testing::ElementsAre;

class BatchFieldTest : public test::PrivateDatabaseTest {
 protected:
  // Length 5 with 2 decimals leaves three digits before the point: 12.5 fits as 12.50, but 1234.5
  // would need six digits and is refused.
  LmrId AddTemplate(LmrDataType type) {
    return test::AddRecord<LmrFieldTemplate>(database,
                                             {.dataType = type, .length = 5, .decimals = 2})
        .id;
  }

  LmrBatchField value;
};

TEST_F(BatchFieldTest, ConvertsTextByTheTemplatesDataType) {
  struct Case {
    LmrDataType type;
    std::string text;
    ResultCode result;
    std::string back;
    const char* picture = "";
  };
  // Text is cut at the 250 characters of its slot. A small integer uses the same 32-bit slot as an
  // integer, so -2147483648 passes. 1e39 is beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {kSqlChar, " as it is ", kOk, " as it is "},
      {kSqlVarChar, std::string(251, 'x'), kOk, std::string(250, 'x')},
      {kSqlNumeric, " 012.5", kOk, "12.50"},
      {kSqlDecimal, "1234.5", kErrBadNumber, ""},
      {kSqlInteger, " +12abc", kOk, "12"},
      {kSqlInteger, "+-12", kOk, "0"},
      {kSqlSmallInt, "-2147483648", kOk, "-2147483648"},
      {kSqlInteger, "2147483648", kErrBadNumber, ""},
      {kSqlDouble, "1.5e", kOk, "1.500000000000000e+00"},
      {kSqlFloat, "Nancy", kOk, "0.000000000000000e+00"},
      {kSqlReal, "-.1", kOk, "-1.000000e-01"},
      {kSqlReal, "1e39", kErrBadNumber, ""},
      {kSqlDate, "5.3.96", kOk, "1996-03-05", "d.M.yy"},
      {kSqlDate, "5.3.96", kErrDatePicture, ""},
      {kSqlDate, "5/3/96", kErrDateText, "", "d.M.yy"},
      {kSqlTime, "1:05 pm", kOk, "13:05:00", "h:mm"},
      {kSqlTime, "13:00 PM", kErrTimeText, "", "h:mm"},
      {kSqlTimestamp, "1", kErrBadDataType, ""},
      {kSqlTimestamp, "", kOk, ""},
  };
  ASSERT_EQ(value.Open(database, kOpenNormal), kOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    value.record.fieldId = AddTemplate(c.type);
    EXPECT_EQ(value.SetValue(c.text, c.picture), c.result);
    // Read without a picture, so dates and times come back in the default one. After a refusal the
    // text must be empty, not that of the case before.
    EXPECT_EQ(value.GetValue(), c.back);
  }
}

TEST_F(BatchFieldTest, ARefusedTextKeepsTheTransactionAndAnUnusableTemplateEndsIt) {
  const LmrId timestamp = AddTemplate(kSqlTimestamp);
  value.record = {.valueId = 1, .fieldId = AddTemplate(kSqlDate), .documentId = AddDocument(1)};
  value.writeMask |= kLockDocument | kLockFieldTemplate;
  ASSERT_EQ(value.Open(database, kOpenUpdate), kOk);
  ASSERT_EQ(value.Add(kKeepOpen), kOk);
  // The code is logged without a method name, and the transaction that the first Add opened lives
  // on to the commit below.
  EXPECT_EQ(value.SetValue("soon", kDefaultDatePicture, /*report=*/false), kErrDateText);
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x0002100f"));
  ASSERT_EQ(value.SetValue("1996-03-05", kDefaultDatePicture), kOk);
  ASSERT_EQ(value.Add(kCommit), kOk);

  ASSERT_EQ(value.Add(kKeepOpen), kOk);
  value.record.fieldId = timestamp;
  // The timestamp type fails with kErrBadDataType, which ends the transaction and loses the third
  // Add, so two records remain.
  EXPECT_EQ(value.GetValue(), "");
  EXPECT_THAT(test::TakeErrorLog(), ElementsAre("0x00021004", "LmrBatchField::GetValue"));
  ASSERT_EQ(value.Close(kCloseEnd), kOk);

  const auto stored = test::ReadAll<LmrBatchField>(database);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].textValue, "19960305");
}

TEST_F(BatchFieldTest, FieldInfoNeedsTheTemplateAndItsLock) {
  BatchFieldInfo info;
  value.record.fieldId = AddTemplate(kSqlSmallInt);
  ASSERT_EQ(value.Open(database, kOpenReadOnly), kOk);
  EXPECT_EQ(value.GetFieldInfo(info), kErrNotAllowed);
  value.readMask |= kLockFieldTemplate;
  ASSERT_EQ(value.GetFieldInfo(info), kOk);
  EXPECT_EQ(std::tuple(info.dataType, info.length, info.decimals), std::tuple(kSqlSmallInt, 15, 0));
  value.record.fieldId += 1;
  EXPECT_EQ(value.GetFieldInfo(info), kErrNoFieldId);
  EXPECT_EQ(info.length, 0);
}

TEST_F(BatchFieldTest, ValuesBelongToTheirDocument) {
  const LmrId documents[] = {AddDocument(1), AddDocument(2)};
  ASSERT_EQ(value.Open(database, kOpenNormal), kOk);
  EXPECT_EQ(value.Add(kCommit), kErrValueNoId);
  value.record.valueId = 1;
  EXPECT_EQ(value.Add(kCommit), kErrValueNoDocument);
  value.record.documentId = documents[0];
  EXPECT_EQ(value.Add(kCommit), kErrValueNoField);
  for (const LmrId document : documents) {
    for (const LmrId field : docClass.fieldIds) {
      value.record = {value.record.valueId + 1, field, document};
      ASSERT_EQ(value.Add(kCommit), kOk);
    }
  }

  LmrBatchField found;
  found.filter = {.documentId = documents[1], .fieldId = docClass.fieldIds[1]};
  // Opens a copy, so that `found` itself is still closed for the next Open.
  EXPECT_EQ(LmrBatchField(found).Open(database, kOpenReadOnly), kErrNotAllowed);
  ASSERT_EQ(found.Open(database, kOpenNormal), kOk);
  ASSERT_EQ(found.Find(), kOk);
  // Ids start at 2: the first document gets 2 to 4 and the second 5 to 7, so its second field has
  // 6. The plus makes a copy, as a reference cannot bind to a packed member.
  EXPECT_EQ(+found.record.valueId, 6);
  EXPECT_EQ(found.Delete(kCommit), kOk);
  EXPECT_EQ(found.Find(), LMR_NOT_FOUND);
}

}  // namespace
}  // namespace tarnel
