#include "lib/ocrmodel/record_job.h"

#include "lib/vlx/report.h"

namespace tarnel {

ResultCode ObjectJob::Open(LmrOpenMode mode, LmrLockMask locks) {
  if (context_.lockOption != 0) locks = context_.lockOption;
  if (locks != 0) (mode == kOpenUpdate ? object_.writeMask : object_.readMask) = locks;
  return Check(object_.Open(context_.database, mode), reports_.open);
}

ResultCode ObjectJob::Find() { return CheckPosition(object_.Find()); }
ResultCode ObjectJob::Next() { return CheckPosition(object_.Next()); }
ResultCode ObjectJob::Read() { return Check(object_.Read(), reports_.read); }

ResultCode ObjectJob::Fetch() {
  TARNEL_TRY(Open(kOpenReadOnly));
  TARNEL_TRY(Find());
  return Read();
}

ResultCode ObjectJob::FetchForUpdate(LmrLockMask locks) {
  TARNEL_TRY(Open(kOpenUpdate, locks));
  TARNEL_TRY(Find());
  return Read();
}

ResultCode ObjectJob::Look(bool& found) {
  const ResultCode result = object_.Find();
  found = result == kOk;
  return result == LMR_NOT_FOUND ? kOk : Check(result, reports_.find);
}

ResultCode ObjectJob::LookAndRead(bool& found) {
  TARNEL_TRY(Look(found));
  return found ? Read() : kOk;
}

ResultCode ObjectJob::OpenAndLook(LmrOpenMode mode, bool& found, LmrLockMask locks) {
  TARNEL_TRY(Open(mode, locks));
  return LookAndRead(found);
}

ResultCode ObjectJob::ReadUntil(const std::function<bool()>& isWanted) {
  do {
    TARNEL_TRY(Next());
    TARNEL_TRY(Read());
  } while (!isWanted());
  return kOk;
}

ResultCode ObjectJob::ForEach(const std::function<ResultCode()>& visit) {
  for (ResultCode result = object_.Next(); result != LMR_NOT_FOUND; result = object_.Next()) {
    TARNEL_TRY(Check(result, reports_.find));
    TARNEL_TRY(Read());
    TARNEL_TRY(visit());
  }
  return kOk;
}

ResultCode ObjectJob::Add() { return Check(object_.Add(kKeepOpen), reports_.add); }
ResultCode ObjectJob::Write() { return Check(object_.Write(kKeepOpen), reports_.write); }
ResultCode ObjectJob::Delete() { return Check(object_.Delete(kKeepOpen), reports_.remove); }

ResultCode ObjectJob::Close() { return Close(context_.lockOption != 0 ? kCloseKeep : kCloseEnd); }

ResultCode ObjectJob::Close(LmrCloseMode mode) {
  return Check(object_.Close(mode), reports_.close);
}

ResultCode ObjectJob::CloseAndAnswer(bool yes) {
  TARNEL_TRY(Close());
  return ToAnswer(yes);
}

ResultCode ObjectJob::CloseComparison(bool differs) {
  if (!differs) return Close();
  object_.Close(kCloseEnd);
  return kAnswerYes;
}

ResultCode ObjectJob::Check(ResultCode result, const StepReport& report) {
  if (result == kOk) return kOk;
  context_.error = object_.GetError();
  if (report.style == StepReport::kOwnText) context_.error.Reset();
  if (report.code != kOk) VlxReportError(context_.error, report.code, {}, {}, where_);
  return report.style == StepReport::kGiveStatus ? result : report.code;
}

ResultCode ObjectJob::CheckPosition(ResultCode result) {
  return Check(result, result == LMR_NOT_FOUND ? reports_.missing : reports_.find);
}

}  // namespace tarnel
