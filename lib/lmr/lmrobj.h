// The base of every record class: navigation, changes, locks, transactions and failures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "lib/lmr/lmrcodes.h"
#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrlock.h"
#include "lib/vlx/error.h"
#include "platform/rdm/rdm.h"

namespace tarnel {

// The database address of a record, which for many types is also its id; 0 is none.
using LmrId = RdmAddress;

enum LmrOpenMode : int16_t {
  kOpenNormal = 16,    // Read locks last for one operation.
  kOpenReadOnly = 17,  // Read locks last until Close; no changes.
  kOpenUpdate = 18,    // The first step joins or begins a transaction and takes the write locks.
};

enum LmrCloseMode : int16_t {
  kCloseEnd = 16,   // Commits the transaction, or frees the read locks.
  kCloseKeep = 19,  // Leaves both to the connection. Not after kOpenNormal.
};

enum LmrCommit : char {
  kCommit = ' ',    // The change ends the transaction.
  kKeepOpen = '!',  // More changes follow.
};

// A set, and the record that owns it.
struct LmrSetLink {
  RdmSet set = kSetNone;
  LmrId owner = 0;
};
using LmrSets = std::array<LmrSetLink, 2>;

// A record object serves one operation of its caller: it is opened on a connection, positioned,
// read or changed, and closed. Destroying it closes nothing; see LmrCloseGuard.
//
// Operations answer kOk, LMR_NOT_FOUND or a failure. A failure is recorded in the error object,
// logged once by every operation that passes it on, and aborts the connection's transaction. A call
// that meets a busy database is made up to 20 times, 2 seconds apart.
class LmrObject {
 public:
  virtual ~LmrObject() = default;

  // Binds to the connection's private batch database while one is logged in.
  virtual ResultCode Open(LmrDatabase& database, LmrOpenMode mode);

  // With kCloseEnd, an object opened for update ends the connection's transaction even when it took
  // no part in it.
  virtual ResultCode Close(LmrCloseMode mode);

  // These move to a record that passes the filter; Read then fetches it. Next and Prev on an object
  // that stands nowhere start from the respective end.
  virtual ResultCode First();
  virtual ResultCode Last();
  virtual ResultCode Next();
  virtual ResultCode Prev();
  virtual ResultCode Find();
  virtual ResultCode Read();

  virtual bool HasFilter() const { return false; }
  virtual bool MatchesFilter() const { return true; }

  // Write and Delete act on the record last read, and fail when that has been deleted since.
  virtual ResultCode Add(LmrCommit commit);
  virtual ResultCode Write(LmrCommit commit);
  virtual ResultCode Delete(LmrCommit commit);

  // The bare steps: no filter, no key bound, no transaction.
  ResultCode FirstRec();
  ResultCode LastRec();
  ResultCode NextRec();
  ResultCode PrevRec();
  ResultCode FindRec();

  // The engine's current record, as after Add. It becomes the one that Write and Delete act on.
  ResultCode GetCurrentRecord(LmrId& address);
  ResultCode SetCurrentRecord(LmrId address);

  // The number of members of `set` that the current record owns.
  ResultCode GetMemberCount(int32_t& count, RdmSet set);

  // Request `readMask` or `writeMask`, which must lie within the connection's lock set if it has
  // one.
  ResultCode ReadLock();
  ResultCode WriteLock();

  // Frees all locks of the connection, unless a transaction needs them.
  ResultCode ReadUnlock();

  // Joins the connection's transaction, or begins one.
  ResultCode StartTransaction();

  // Aborts the transaction if this object takes part in it. A failure is shown in a box.
  void AbortTransaction();

  bool IsOpen() const { return database_ != nullptr; }
  LmrUseCount GetOpenCount() const { return useCount_; }
  const VlxError& GetError() const { return error_; }

  // The record types to lock; at first the class's own. The first lock of a connection has to cover
  // everything that is touched until the locks are freed.
  LmrLockMask readMask;
  LmrLockMask writeMask;

 protected:
  // The way to the records.
  struct Access {
    enum Mode { kByType, kBySet, kByKey };

    Mode mode = kByType;
    LmrSetLink link;
    RdmKeyField keyField{};
    std::vector<std::byte> keyValue;  // Steps end where the key differs from it; empty: they don't.
  };

  // `className` is a literal; it names the transactions that the object begins.
  LmrObject(std::string_view className, RdmRecordType recordType);
  LmrObject(const LmrObject&) = default;
  LmrObject& operator=(const LmrObject&) = default;

  // Exactly one record as the engine stores it.
  virtual std::span<std::byte> RecordBuffer() { return {}; }

  // The sets that Add connects the new record to.
  virtual LmrSets Owners() const { return {}; }

  // Records and logs a failure, and returns `code`. See LmrRecordFailure.
  ResultCode SetRdmError(ResultCode code, RdmStatus status = kRdmOk, int32_t value3 = 0,
                         std::string_view text = {}, SourceLine where = SourceLine::Here());

  // kOk when `condition` holds; else as SetRdmError.
  ResultCode Require(bool condition, ResultCode code, SourceLine where = SourceLine::Here());

  // The end of every operation: a failure is logged as "owner::method" and aborts the connection's
  // transaction. Returns `result`.
  ResultCode Epilogue(std::string_view owner, std::string_view method, ResultCode result,
                      SourceLine where = SourceLine::Here());

  // The connection that Open bound; null unless the object is open.
  LmrDatabase* connection() const { return database_; }
  LmrOpenMode openMode() const { return openMode_; }
  bool IsReadOnly() const { return IsOpen() && openMode_ == kOpenReadOnly; }
  bool IsTransactional() const { return IsOpen() && openMode_ == kOpenUpdate; }
  bool IsPositioned() const { return positioned_; }
  LmrId readAddress() const { return readAddress_; }

  // Whether the connection serves a private batch database, where nothing is ever locked.
  bool IsExclusive() const { return IsOpen() && database_->IsBatchDatabase(); }

  VlxError error_;
  Access access_;
  LmrId positionAddress_ = 0;  // Where navigation stands, and what FindRec looks for without a key.

 private:
  struct Direction;
  enum class Change { kAdd, kWrite, kDelete };
  using Operation = std::function<ResultCode()>;

  static constexpr std::string_view kLogName = "LmrObject";
  static constexpr int16_t kDatabaseNumber = 0;
  static const Direction kForward;
  static const Direction kBackward;

  // Closing and failures (lmrobj.cpp).
  ResultCode EndWork(LmrCloseMode mode);
  ResultCode Run(std::string_view method, const Operation& operation,
                 SourceLine where = SourceLine::Here());
  ResultCode Check(RdmStatus status, LmrId address = 0, SourceLine where = SourceLine::Here());
  RdmTask& task() const { return database_->task_; }

  // Navigation (lmrnav.cpp).
  ResultCode Navigate(std::string_view method, const Operation& operation,
                      SourceLine where = SourceLine::Here());
  ResultCode FirstMatch(const Direction& direction);
  ResultCode NextMatch(const Direction& direction);
  ResultCode SkipToMatch(const Direction& direction);
  ResultCode CheckKeyBound();
  ResultCode Position(std::string_view method, const Operation& operation,
                      SourceLine where = SourceLine::Here());
  ResultCode GoToStart(const Direction& direction);
  ResultCode Step(const Direction& direction);
  ResultCode GoToTarget();
  RdmStatus ReturnToPosition();
  ResultCode Arrive(RdmStatus status, RdmStatus atEnd, SourceLine where = SourceLine::Here());
  ResultCode Fetch();

  // Changes (lmrobj.cpp).
  ResultCode ChangeStored(Change change, LmrCommit commit);
  ResultCode Update(Change change, LmrCommit commit);
  ResultCode Create();
  ResultCode Apply(Change change);
  ResultCode CheckStore(RdmStatus status, SourceLine where = SourceLine::Here());

  // Locks, transactions and retries (lmrtrans.cpp).
  ResultCode UnderReadLock(const Operation& operation);
  ResultCode HoldingLocks(const Operation& operation);
  ResultCode ReleaseAfter(ResultCode result);
  ResultCode PlaceLock(const LmrLockList& requests);
  ResultCode CheckLockSet(const LmrLockList& requests);
  ResultCode EnterTransaction(bool& wasForeign);
  ResultCode Commit();
  bool InTransaction() const { return inTransaction_ && IsOpen() && database_->transactionOpen_; }
  void LeaveTransaction();
  RdmStatus RetryWhileBusy(const std::function<RdmStatus()>& call, LmrId address = 0,
                           SourceLine where = SourceLine::Here());
  ResultCode CheckRetried(RdmStatus status, LmrId address = 0,
                          SourceLine where = SourceLine::Here());

  std::string_view className_;
  RdmRecordType recordType_;
  LmrDatabase* database_ = nullptr;
  LmrUseCount useCount_ = 0;
  LmrOpenMode openMode_ = kOpenNormal;
  LmrId readAddress_ = 0;
  bool positioned_ = false;
  bool holdLocks_ = false;
  bool readLocked_ = false;
  bool inTransaction_ = false;
};

// Closes an object that is still open at the end of the scope, with kCloseEnd.
class LmrCloseGuard {
 public:
  explicit LmrCloseGuard(LmrObject& object) : object_(object) {}
  LmrCloseGuard(const LmrCloseGuard&) = delete;
  LmrCloseGuard& operator=(const LmrCloseGuard&) = delete;
  ~LmrCloseGuard() {
    if (object_.IsOpen()) object_.Close(kCloseEnd);
  }

 private:
  LmrObject& object_;
};

// Reads every further record of an open object and calls `visit` for it. kOk at the end of the
// records; otherwise the first result that is not kOk.
ResultCode LmrForEach(LmrObject& object, const std::function<ResultCode()>& visit);

}  // namespace tarnel
