// Short look-ups and small changes in the administration records of the capture database.
#include "lib/ocrmodel/admtpl.h"

#include <algorithm>
#include <functional>

#include "lib/lmr/lmrbat.h"
#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrqueue.h"
#include "lib/ocrmodel/record_job.h"
#include "lib/vlx/report.h"
#include "platform/os/file_system.h"
#include "platform/os/message_box.h"
#include "platform/os/text.h"

namespace tarnel {
namespace {

constexpr size_t kMaxWarningText = 199;
// Leaves room for the number in front: the longest, "-2147483648 -", has 13 characters, which
// makes 188 and stays within kMaxWarningText.
constexpr size_t kMaxNumberedWarningText = 175;

constexpr StepReports kClassReports{.open = KeepingStatus(kErrClassOpen),
                                    .missing = kErrClassMissing,
                                    .find = kErrClassFind,
                                    .read = KeepingStatus(kErrClassRead)};

// Shared by GetBatchDirectory and SetBatchDirectory, which is why it also has a report for the
// write step.
constexpr StepReports kBatchDirectoryReports{.open = kErrClassOpen,
                                             .missing = kErrClassMissing,
                                             .find = kErrDatabaseStep,
                                             .read = kErrClassRead,
                                             .write = kErrClassWrite};

constexpr StepReports kFieldReports{.open = kErrFieldTemplateOpen,
                                    .missing = kErrFieldTemplateFind,
                                    .find = kErrFieldTemplateFind,
                                    .read = kErrFieldTemplateRead};

constexpr StepReports kProcessReports{.open = KeepingStatus(kErrProcessOpen),
                                      .missing = KeepingStatus(kErrProcessFind),
                                      .find = KeepingStatus(kErrProcessFind),
                                      .read = KeepingStatus(kErrProcessRead)};

// Calls `visit` with the field template of each index field of the class. The callers differ in
// what they get when the index fields, or the templates, cannot be opened.
ResultCode ForEachIndexField(const JobContext& context, int32_t classId, StepReport entryOpen,
                             StepReport templateOpen,
                             const std::function<void(const FieldTemplateRecord&)>& visit) {
  const StepReports fieldReports{.open = templateOpen,
                                 .missing = KeepingStatus(kErrFieldTemplateFind),
                                 .find = KeepingStatus(kErrFieldTemplateFind),
                                 .read = KeepingStatus(kErrFieldTemplateRead)};
  RecordJob<LmrDocClassIndex> entries(
      context, {.open = entryOpen, .read = KeepingStatus(kErrIndexFieldRead)},
      {.docClassId = classId});
  const auto visitTemplate = [&] {
    // Built from the database and the error alone: the caller's lock mask is not handed on to the
    // template jobs.
    RecordJob<LmrFieldTemplate> field({context.database, context.error}, fieldReports,
                                      {.id = entries->fieldId});
    TARNEL_TRY(field.Fetch());
    visit(*field);
    return field.Close(kCloseKeep);  // The scan still needs the locks.
  };
  // The locks are named for the whole scan, including the templates read inside it, because a
  // connection may not lock further files once its first set is placed.
  TARNEL_TRY(entries.Open(kOpenReadOnly, kLockClassFields));
  TARNEL_TRY(entries.ForEach(visitTemplate));
  // Comes before Close, so that the error is empty after a complete scan but a failure of Close
  // can still be seen in it.
  context.error.Reset();
  return entries.Close();
}

}  // namespace

// Dereferences `database`, so the callers must pass a connection. Every job built from this
// context reports into the one m_error, which therefore tells about the latest call.
JobContext CAdminTemplate::Context(LmrDatabase* database) {
  return {*database, m_error, m_lockMask};
}

ResultCode CAdminTemplate::GetDocClassName(LmrDatabase* database, int32_t classId,
                                           std::string& name, std::string* description) {
  RecordJob<LmrDocClass> docClass(Context(database), kClassReports, {.id = classId});
  TARNEL_TRY(docClass.Open(kOpenReadOnly));
  TARNEL_TRY(docClass.Next());
  TARNEL_TRY(docClass.Read());
  // The outputs are filled before Close, so they may hold the new values even when a failed Close
  // is returned. `description` may be null if the caller does not want it.
  name = docClass->name;
  if (description != nullptr) *description = docClass->description;
  return docClass.Close();
}

ResultCode CAdminTemplate::GetBatchDirectory(LmrDatabase* database, int32_t classId,
                                             std::string& directory) {
  // Wrapped in a lambda so that a failure at any step, Close included, arrives at the single
  // warning below.
  const auto read = [&] {
    RecordJob<LmrDocClass> docClass(Context(database), kBatchDirectoryReports, {.id = classId});
    TARNEL_TRY(docClass.Fetch());
    directory = docClass->batchDirectory;
    return docClass.Close();
  };
  const ResultCode result = read();
  if (result != kOk) ShowWarning("Error loading document class", static_cast<int32_t>(result));
  return result;
}

ResultCode CAdminTemplate::SetBatchDirectory(LmrDatabase* database, int32_t classId,
                                             std::string_view directory) {
  RecordJob<LmrDocClass> docClass(Context(database), kBatchDirectoryReports, {.id = classId});
  // The whole record is read for update first, so that Write puts the other fields back as they
  // were.
  TARNEL_TRY(docClass.FetchForUpdate());
  docClass->batchDirectory = directory;
  TARNEL_TRY(docClass.Write());
  return docClass.Close();
}

ResultCode CAdminTemplate::CheckDocClassQueues(LmrDatabase* database, int32_t classId) {
  RecordJob<LmrDocClass> docClass(Context(database), kClassReports, {.id = classId});
  TARNEL_TRY(docClass.Fetch());
  for (const LmrRouteStep step : LmrRoute(docClass->route)) {
    // A queue of 0 ends the route, and later steps are not looked at: with the queues 3, 0,
    // kQueueIndex the answer is no.
    if (step.queue == 0) break;
    if (step.queue == kQueueIndex) return docClass.CloseAndAnswer(true);
  }
  return docClass.CloseAndAnswer(false);
}

ResultCode CAdminTemplate::WarnIfBatchesExist(LmrDatabase* database, int32_t classId) {
  // Answered before a filter is built, because an id of 0 in a filter such as ReleaseColFilter
  // means every class and not none.
  if (classId == 0) return kAnswerNo;
  RecordJob<LmrBatch> batches(Context(database), {.open = kErrBatchesOpen},
                              {.docClassId = classId});
  // A failed open is also answered with kAnswerNo, so the caller learns of it only through the
  // error.
  if (batches.Open(kOpenReadOnly, kLockBatch) != kOk) return kAnswerNo;

  int count = 0;
  ResultCode result = kOk;
  do {
    result = batches.object.Next();
    // Counts only batches that could be read. Held and damaged ones keep the loop going but add
    // nothing.
    if (result == kOk) ++count;
    // One file that is busy or damaged, perhaps another class's, must not hide those behind it.
  } while (result == kOk || result == LMR_BATCH_HELD || result == kErrCorruptBatchFile);
  // Some other failure ended the scan, so the count may be too low for the message. The failure is
  // reported and the answer rests on the batches found so far: two batches and then a failure give
  // yes, without a box.
  if (result != LMR_NOT_FOUND) {
    batches.Check(result);
    return ToAnswer(count != 0);
  }
  batches.Close();
  if (count == 0) return kAnswerNo;

  ShowWarning(count == 1 ? VlxMessageText(m_error, kMsgOneBatch)
                         : VlxMessageText(m_error, kMsgManyBatches, std::to_string(count)),
              0);
  // Reached only after a complete scan with at least one batch, so the number in the message is
  // that of all batches read.
  return kAnswerYes;
}

ResultCode CAdminTemplate::GetFieldTemplateName(LmrDatabase* database, int32_t templateId,
                                                std::string& name, std::string* text) {
  RecordJob<LmrFieldTemplate> field(Context(database), kFieldReports, {.id = templateId});
  TARNEL_TRY(field.Fetch());
  name = field->name;
  if (text != nullptr) *text = field->text;
  return field.Close();
}

int16_t CAdminTemplate::GetFieldType(LmrDatabase* database, int32_t templateId) {
  RecordJob<LmrFieldTemplate> field(Context(database), kFieldReports, {.id = templateId});
  // The return value has no place for an error code, so a missing template and a failed read or
  // close all give kFieldTypeUnknown.
  if (field.Fetch() != kOk || field.Close() != kOk) return kFieldTypeUnknown;
  // The record stays in the job's memory after Close, so it can still be read here.
  return field->dataType;
}

ResultCode CAdminTemplate::FillIndexFieldCombo(LmrDatabase* database, int32_t classId,
                                               ListItems& items) {
  // Old entries go first, so they do not remain after a failure. If the scan breaks off halfway,
  // the list keeps the entries added up to then.
  items.clear();
  return ForEachIndexField(Context(database), classId, KeepingStatus(kErrIndexFieldOpen),
                           kErrFieldTemplateOpen, [&](const FieldTemplateRecord& field) {
                             items.push_back({field.name.str(), field.id});
                           });
}

ResultCode CAdminTemplate::FillFieldTemplateCombo(LmrDatabase* database, ListItems& items) {
  items.clear();
  RecordJob<LmrFieldTemplate> fields(
      Context(database),
      {.open = kErrFieldTemplateOpen, .read = KeepingStatus(kErrFieldTemplateRead)});
  TARNEL_TRY(fields.Open(kOpenReadOnly));
  TARNEL_TRY(fields.ForEach([&] {
    items.push_back({fields->name.str(), fields->id});
    // Any other result would end the scan through TARNEL_TRY.
    return kOk;
  }));
  m_error.Reset();
  return fields.Close();
}

ResultCode CAdminTemplate::FillIndexFieldList(LmrDatabase* database, int32_t classId,
                                              std::vector<IndexField>& fields) {
  // Adds to the end of `fields` and does not empty it, unlike the combo functions, so entries the
  // caller already has stay in front.
  return ForEachIndexField(Context(database), classId, kErrIndexFieldOpen, kErrFieldTemplateOpen,
                           [&](const FieldTemplateRecord& field) {
                             fields.push_back({field.id, field.name.str(), field.text.str(),
                                               field.dataType, field.length, field.decimals});
                           });
}

ResultCode CAdminTemplate::CountIndexFields(LmrDatabase* database, int32_t classId, int16_t& total,
                                            int16_t& numeric) {
  // The types are collected first, so `total` and `numeric` change only after a complete scan.
  // Five fields with two numeric ones give 5 and 2.
  std::vector<int16_t> types;
  TARNEL_TRY(ForEachIndexField(
      Context(database), classId, KeepingStatus(kErrIndexFieldOpen),
      KeepingStatus(kErrFieldTemplateOpen),
      [&](const FieldTemplateRecord& field) { types.push_back(field.dataType); }));
  total = static_cast<int16_t>(types.size());
  numeric = static_cast<int16_t>(std::ranges::count_if(types, IsNumericFieldType));
  return kOk;
}

ResultCode CAdminTemplate::DocClassIndexExists(LmrDatabase* database, int32_t classId,
                                               int32_t templateId) {
  RecordJob<LmrDocClassIndex> entry(
      Context(database),
      {.open = KeepingStatus(kErrIndexFieldOpen), .find = KeepingStatus(kErrIndexFieldFind)},
      {.docClassId = classId, .fieldId = templateId});
  bool found = false;
  TARNEL_TRY(entry.Open(kOpenUpdate, kLockClassFields));
  // Look puts a missing entry into `found` instead of failing, so the reports need no .missing.
  // Only real errors return here; otherwise the answer is yes or no.
  TARNEL_TRY(entry.Look(found));
  return entry.CloseAndAnswer(found);
}

ResultCode CAdminTemplate::GetProcessText(LmrDatabase* database, int32_t processId,
                                          std::string& text) {
  RecordJob<LmrProcessDesc> process(Context(database), kProcessReports, {.processId = processId});
  TARNEL_TRY(process.Fetch());
  text = process->text;
  return process.Close();
}

ResultCode CAdminTemplate::FindProcessByName(LmrDatabase* database, std::string_view name) {
  RecordJob<LmrProcessDesc> process(Context(database), kProcessReports);
  // The process is searched by name, so the filter is set here and not by an id in the
  // constructor.
  process.object.filter.name = name;
  // Every failure, a missing name included, becomes kErrDatabaseStep, so the result alone does not
  // tell them apart.
  return process.Fetch() == kOk && process.Close() == kOk ? kOk : kErrDatabaseStep;
}

int32_t CAdminTemplate::CheckFile(std::string_view path) {
  // Checked before the file system is asked, so a path with a blank gives kBlankInPath whether or
  // not the file exists. Other white space is let through.
  if (path.find(' ') != std::string_view::npos) return kBlankInPath;
  os::FileStatus status;
  return static_cast<int32_t>(os::GetStatus(path, status));
}

void CAdminTemplate::ShowWarning(std::string_view text, int32_t number) {
  // A number of 0 means that none is shown. Otherwise the text follows the dash directly: 12 gives
  // "12 -Error loading document class".
  std::string shown = number != 0 ? std::to_string(number) + " -" : "";
  shown += os::Cut(text, number != 0 ? kMaxNumberedWarningText : kMaxWarningText);
  os::ShowMessageBox({.text = shown, .icon = os::BoxIcon::kExclamation});
}

int CAdminTemplate::FindComboString(const ListItems& items, std::string_view text) {
  // Compares the whole text and stops at the first match, so of two entries with the same text the
  // earlier position is returned.
  const auto found = std::ranges::find(items, text, &ListItem::text);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace tarnel
