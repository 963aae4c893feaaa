// The shape of every database operation of the model: open a record object, position it, read or
// change it, close it, and tell the user about the step that failed.
//
//   RecordJob<LmrOcrZone> zone(context, kZoneReports, {.ownerId = id, .page = 1, .zone = 2});
//   TARNEL_TRY(zone.FetchForUpdate());
//   zone->fieldId = 0;
//   TARNEL_TRY(zone.Write());
//   return zone.Close();
#pragma once

#include <functional>

#include "lib/lmr/lmrobj.h"
#include "lib/ocrmodel/messages.h"
#include "lib/vlx/error.h"

namespace tarnel {

// What a failing step does. The record object's error replaces that of the job's owner, so that the
// box shows the database's own message when there is one.
struct StepReport {
  enum Style {
    kGiveCode,    // The caller gets the reported code.
    kGiveStatus,  // The caller gets the step's own result.
    kOwnText,     // As kGiveCode, but the box holds the code's text in any case.
  };

  // Shows nothing, and gives the step's own result.
  constexpr StepReport() = default;
  constexpr StepReport(ResultCode reported, Style how = kGiveCode) : code(reported), style(how) {}

  ResultCode code = kOk;
  Style style = kGiveStatus;
};

constexpr StepReport KeepingStatus(ResultCode code) { return {code, StepReport::kGiveStatus}; }

struct StepReports {
  // The same, with another report for one step.
  constexpr StepReports With(StepReport StepReports::*step, StepReport report) const {
    StepReports changed = *this;
    changed.*step = report;
    return changed;
  }

  StepReport open;
  StepReport missing;  // The record that was looked for does not exist.
  StepReport find;     // Any other failure of Find or Next.
  StepReport read;
  StepReport add;
  StepReport write;
  StepReport remove;
  StepReport close;
};

// What a job needs of the model object that runs it.
struct JobContext {
  LmrDatabase& database;
  VlxError& error;
  LmrLockMask lockOption = 0;  // See lock_option.h.
};

// The part of RecordJob that does not depend on the record class. Changes leave the transaction
// open. An object that is still open when the job ends is closed with kCloseEnd.
class ObjectJob {
 public:
  // Reports name `where` as their source.
  ObjectJob(LmrObject& object, const JobContext& context, const StepReports& reports,
            SourceLine where = SourceLine::Here())
      : object_(object), guard_(object), context_(context), reports_(reports), where_(where) {}

  // The locks are the lock option's; without one they are `locks`, and with 0 the object's own.
  ResultCode Open(LmrOpenMode mode, LmrLockMask locks = 0);

  ResultCode Find();
  ResultCode Next();
  ResultCode Read();

  // Open, Find and Read.
  ResultCode Fetch();
  ResultCode FetchForUpdate(LmrLockMask locks = 0);

  // Find, for a record that may well be missing.
  ResultCode Look(bool& found);

  // The same, and Read when it is there.
  ResultCode LookAndRead(bool& found);

  // Open and LookAndRead.
  ResultCode OpenAndLook(LmrOpenMode mode, bool& found, LmrLockMask locks = 0);

  // Reads record after record until `isWanted` holds.
  ResultCode ReadUntil(const std::function<bool()>& isWanted);

  // Reads every record and calls `visit` for it, until that fails.
  ResultCode ForEach(const std::function<ResultCode()>& visit);

  ResultCode Add();
  ResultCode Write();
  ResultCode Delete();

  // Without a mode, it ends the transaction or frees the locks unless there is a lock option.
  ResultCode Close();
  ResultCode Close(LmrCloseMode mode);

  // Closes, and gives the answer unless that fails.
  ResultCode CloseAndAnswer(bool yes);

  // The end of a comparison. A difference also ends the locks that a chain of them has kept.
  ResultCode CloseComparison(bool differs);

  // Passes on the result of a step that the caller took itself.
  ResultCode Check(ResultCode result, const StepReport& report = {});

 private:
  ResultCode CheckPosition(ResultCode result);

  LmrObject& object_;
  LmrCloseGuard guard_;
  JobContext context_;
  StepReports reports_;
  SourceLine where_;
};

// Lets the record object come to life before the ObjectJob that refers to it.
template <typename Object>
struct JobObject {
  Object object;
};

// A job with a record object of its own. `->` and `*` lead to the record.
template <typename Object>
class RecordJob : public JobObject<Object>, public ObjectJob {
 public:
  RecordJob(const JobContext& context, const StepReports& reports,
            const typename Object::Filter& filter = {}, SourceLine where = SourceLine::Here())
      : ObjectJob(this->object, context, reports, where) {
    this->object.filter = filter;
  }

  typename Object::Record& operator*() { return this->object.record; }
  typename Object::Record* operator->() { return &this->object.record; }
};

}  // namespace tarnel
