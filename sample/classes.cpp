// The queues and document classes of the sample installation, and its one batch.
#include <vector>

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrfld.h"
#include "lib/lmr/lmrqueue.h"
#include "platform/display/tiff_writer.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "sample/forms.h"
#include "sample/installation.h"

namespace tarnel::sample {
namespace {

constexpr std::string_view kBatchDirectory = "C:\\TARNEL\\IMAGES";

struct FieldPlan {
  std::string name;
  LmrDataType type;
  int16_t length;
  int16_t decimals = 0;
};

// What AddClass needs to create one document class. The route lists queue codes in the order of
// the steps. A class without a sample form leaves the last two members at their defaults, as
// Letters does.
struct ClassPlan {
  std::string name;
  std::string_view description;
  std::vector<uint16_t> route;
  std::vector<FieldPlan> fields;
  std::string sampleFile;
  Form (*draw)() = nullptr;
};

std::vector<ClassPlan> ClassPlans() {
  return {
      {"Invoices",
       "Supplier invoices",
       {kQueueScan, kQueueIndex, kQueueIndexVerification, kQueueRelease},
       {{"InvoiceNumber", kSqlVarChar, 12},
        {"InvoiceDate", kSqlDate, 10},
        {"CustomerNumber", kSqlInteger, 8},
        {"BillTo", kSqlVarChar, 80},
        {"Terms", kSqlChar, 16},
        {"TotalDue", kSqlDecimal, 10, 2}},
       "C:\\TARNEL\\SAMPLES\\INVOICE.TIF",
       DrawInvoice},
      {"Claims",
       "Property insurance claims",
       {kQueueScan, kQueueOcrIndex, kQueueIndex, kQueueOcrFullText, kQueueRelease},
       {{"ClaimNumber", kSqlInteger, 8},
        {"PolicyNumber", kSqlChar, 12},
        {"Claimant", kSqlVarChar, 40},
        {"DateOfLoss", kSqlDate, 10},
        {"AmountClaimed", kSqlDecimal, 10, 2},
        {"Adjuster", kSqlVarChar, 30},
        {"Agent", kSqlVarChar, 30},
        {"City", kSqlVarChar, 30}},
       "C:\\TARNEL\\SAMPLES\\CLAIM.TIF",
       DrawClaim},
      {"Orders",
       "Purchase orders",
       {kQueueScan, kQueueOcrIndex, kQueueIndex, kQueueRelease},
       {{"OrderNumber", kSqlInteger, 8},
        {"OrderDate", kSqlDate, 10},
        {"Supplier", kSqlVarChar, 80}},
       "C:\\TARNEL\\SAMPLES\\ORDER.TIF",
       DrawOrder},
      {"Letters", "Correspondence, without index fields", {kQueueScan, kQueueRelease}},
  };
}

// Stores the object's record in a transaction of its own.
ResultCode Store(LmrObject& object, LmrDatabase& database) {
  // A failure at any step returns its code at once. Close is called outright on success because
  // its result has to reach the caller, which a guard's destructor could not pass on.
  TARNEL_TRY(object.Open(database, kOpenNormal));
  const LmrCloseGuard guard(object);
  TARNEL_TRY(object.Add(kCommit));
  return object.Close(kCloseEnd);
}

// The two pictures describe what Today and TimeOfDay return; change a format string and its
// picture together.
constexpr std::string_view kDatePicture = "yyyy-MM-dd";
constexpr std::string_view kTimePicture = "hh:mm:ss";

std::string Today() {
  const os::DateTime now = os::LocalTime();
  // Padded with zeros to a fixed width: 5 March 1995 gives 1995-03-05, which matches kDatePicture.
  return os::Format("%04d-%02d-%02d", now.year, now.month, now.day);
}

std::string TimeOfDay() {
  const os::DateTime now = os::LocalTime();
  return os::Format("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

// Makes the directory first, since the sample path may lie in one that does not exist yet. The
// resolution written to the file is the one the pages were painted at, so a page of 2550 by 3300
// pixels measures 8.5 by 11 inches.
ResultCode WriteScan(const std::string& path, const Form& form) {
  TARNEL_TRY(VlxFileExceptionCode(os::MakeDirectories(os::DirectoryPart(path))));
  const display::TiffFormat format{.dpiAcross = kScanDpi, .dpiDown = kScanDpi};
  return display::WriteTiff(path, form.pages, format) ? kOk : kErrFileWrite;
}

// Stores two records: the field itself, then the index record that ties it to the class. The
// second needs both ids, so the class must be stored and owner.id set before this runs.
ResultCode AddField(const FieldPlan& plan, SampleClass& owner, LmrDatabase& database) {
  LmrFieldTemplate field;
  field.record.name = plan.name;
  field.record.dataType = plan.type;
  field.record.length = plan.length;
  field.record.decimals = plan.decimals;
  TARNEL_TRY(Store(field, database));
  // Read after Store, when the record has its id. Names are the keys, so a class must not list the
  // same field name twice.
  owner.fields[plan.name] = field.record.id;

  LmrDocClassIndex index;
  index.record = {.docClassId = owner.id, .fieldId = field.record.id};
  return Store(index, database);
}

// Works from the class record down to its fields and ends with the scan. Each Store commits by
// itself, so a failure here does not undo the records stored before it.
ResultCode AddClass(const ClassPlan& plan, SampleClass& added, LmrDatabase& database) {
  LmrDocClass docClass;
  docClass.record.name = plan.name;
  docClass.record.description = plan.description;
  docClass.record.batchDirectory = kBatchDirectory;
  // Steps past the end of the plan keep the record's defaults. The longest route in ClassPlans has
  // five steps, and the record's route must have room for it.
  for (size_t step = 0; step < plan.route.size(); ++step)
    docClass.record.route[step].queue = plan.route[step];
  TARNEL_TRY(docClass.SetDate(Today(), kDatePicture));
  TARNEL_TRY(docClass.SetTime(TimeOfDay(), kTimePicture));
  TARNEL_TRY(Store(docClass, database));
  added.id = docClass.record.id;
  for (const FieldPlan& field : plan.fields) TARNEL_TRY(AddField(field, added, database));

  // Letters ends here: it has no fields and no form, so its sampleFile stays empty.
  if (plan.draw == nullptr) return kOk;
  added.sampleFile = plan.sampleFile;
  added.form = plan.draw();
  return WriteScan(added.sampleFile, added.form);
}

}  // namespace

ResultCode AddQueues(Installation& installation) {
  // The queue's code serves as its process id, and the routes in ClassPlans name their queues by
  // such codes.
  for (const auto& [code, name] : kQueueNames) {
    LmrProcessDesc queue;
    queue.record.processId = code;
    queue.record.name = name;
    TARNEL_TRY(Store(queue, installation.database));
  }
  return kOk;
}

ResultCode AddClasses(Installation& installation) {
  for (const ClassPlan& plan : ClassPlans()) {
    // Indexing creates the map entry that AddClass then fills, so after a failure the entry for
    // that class exists but may be incomplete.
    TARNEL_TRY(AddClass(plan, installation.classes[plan.name], installation.database));
  }
  return kOk;
}

ResultCode AddWaitingBatch(Installation& installation) {
  // AddClasses has to run first, since at() does not create a missing entry and the batch needs
  // the stored id of Orders.
  const SampleClass& orders = installation.classes.at("Orders");
  TARNEL_TRY(VlxFileExceptionCode(
      os::MakeDirectories(os::JoinPath(kDatabaseDirectory, kBatchStoreDirectory))));

  LmrBatch batch;
  batch.record.batchId = 1;
  batch.record.name = "Morning mail";
  // Store does not suit a batch: its class, dates, priority and state are set between Open and
  // Add, on the open object.
  TARNEL_TRY(batch.Open(installation.database, kOpenNormal));
  const LmrCloseGuard guard(batch);
  TARNEL_TRY(batch.SetDocClassInfo(orders.id));
  TARNEL_TRY(batch.SetCreateDate(Today(), kDatePicture));
  TARNEL_TRY(batch.SetCreateTime(TimeOfDay(), kTimePicture));
  batch.block.priority = kPriorityNormal;
  batch.block.state = kBatchReady;  // For its first queue: it has no pages yet.
  // The same directory that AddClass records for the classes; it must exist before the batch is
  // added.
  TARNEL_TRY(VlxFileExceptionCode(os::MakeDirectories(kBatchDirectory)));
  TARNEL_TRY(batch.Add(kCommit));
  return batch.Close(kCloseEnd);
}

}  // namespace tarnel::sample
