// The calls of rdm.h that take a task.
#include "platform/rdm/rdm.h"

#include <utility>

#include "platform/os/text.h"
#include "platform/rdm/task.h"

namespace tarnel {
namespace {

using rdm::Cursor;
using rdm::Database;
using rdm::DirectoryHold;
using rdm::OnTask;
using rdm::Step;
using rdm::Task;
using enum RdmCall;

// Turns the public calls on a task into work on the state behind it. A call names itself to
// OnTask, which hands over the Task; OnDatabase then insists on an open database number 0,
// Navigate goes on to its cursor, and Change first asks the database to admit a change. The
// settings only fill fields of the Task that later calls read: the directory when the database is
// opened, the lock timeout whenever a lock or a change may have to wait. So a task is opened
// first, then given its directory, and only then can it open the database that the remaining calls
// need.
constexpr int16_t kOnlyDatabase = 0;

// These three call a member function with `args`, on the open database or its cursor.
template <typename Method, typename... Args>
RdmStatus OnDatabase(RdmCall call, RdmTask& task, int16_t db, Method method, Args&&... args) {
  return OnTask(call, task, [&](Task& state) {
    if (!state.database || db != kOnlyDatabase) return kRdmNotOpen;
    // The arguments go on as lvalues, not forwarded, so output parameters such as the address of
    // RdmGetCurrent reach the cursor by reference. std::invoke accepts member functions as well as
    // the lambdas and the free function that are passed in below.
    return std::invoke(method, *state.database, args...);
  });
}

template <typename Method, typename... Args>
RdmStatus Navigate(RdmCall call, RdmTask& task, int16_t db, Method method, Args&&... args) {
  return OnDatabase(call, task, db, [&](Database& database) {
    return std::invoke(method, database.cursor(), args...);
  });
}

template <typename Method, typename... Args>
RdmStatus Change(RdmCall call, RdmTask& task, int16_t db, Method method, Args&&... args) {
  return OnDatabase(call, task, db, [&](Database& database) {
    // The right to write is obtained before the cursor is touched. If it is refused, for instance
    // because another task is the writer, that status is returned and the change is not attempted.
    TARNEL_TRY(database.AdmitChange(task.state->lockTimeout));
    return std::invoke(method, database.cursor(), args...);
  });
}

// StepInType takes no type and works on the one chosen before, so the choice must come first. A
// type that is refused ends the call without a step.
RdmStatus StartInType(Cursor& cursor, RdmRecordType type, Step step) {
  TARNEL_TRY(cursor.ChooseType(type));
  return cursor.StepInType(step);
}

// For calls whose value has no effect: it is dropped after the check, but the call still passes
// through OnTask under its own name.
RdmStatus Accept(RdmCall call, RdmTask& task, bool valid = true) {
  return OnTask(call, task, [&](Task&) { return valid ? kRdmOk : kRdmBadArgument; });
}

RdmStatus AcceptBeforeOpen(RdmCall call, RdmTask& task) {
  return OnTask(call, task, [](Task& state) { return state.database ? kRdmAlreadyOpen : kRdmOk; });
}

template <typename Field, typename Value>
RdmStatus Set(RdmCall call, RdmTask& task, Field Task::*field, Value value, bool valid = true) {
  return OnTask(call, task, [&](Task& state) {
    // The check precedes the assignment, so a refused value leaves the old one in place:
    // RdmSetting109 with -1 answers kRdmBadArgument and the former wait stays.
    if (!valid) return kRdmBadArgument;
    state.*field = value;
    return kRdmOk;
  });
}

// The order of the checks decides the answer: an open database outranks a bad mode, and a bad mode
// outranks a wrong name or a directory that was never set. The name ignores case, the mode does
// not.
RdmStatus OpenDatabase(Task& state, std::string_view name, std::string_view mode) {
  if (state.database) return kRdmAlreadyOpen;
  if (mode != kRdmSharedMode && mode != kRdmOneTaskMode) return kRdmBadArgument;
  if (!os::EqualsNoCase(name, kRdmDatabaseName) || state.directory.empty()) return kRdmNoDatabase;

  const bool shared = mode == kRdmSharedMode;
  // The database stays in this local until every step has succeeded. An early return destroys it,
  // so state.database is either null or fully opened.
  auto database = std::make_unique<Database>();
  TARNEL_TRY(
      database->Open(state.directory, shared ? DirectoryHold::kShared : DirectoryHold::kExclusive));
  if (shared) {
    // The login comes after the files are open, so a database that cannot be opened costs none.
    // One-task mode skips it.
    TARNEL_TRY(state.Login());
    if (const RdmStatus status = database->ShareThrough(state.manager); status != kRdmOk) {
      // The login belongs to the task, not to the database being discarded, and would otherwise
      // outlive this failure.
      state.manager.Logout();
      return status;
    }
  }
  state.database = std::move(database);
  return kRdmOk;
}

}  // namespace

// Both are defined here because rdm.h only declares rdm::Task, and unique_ptr needs the complete
// type to delete it.
RdmTask::RdmTask() = default;
RdmTask::~RdmTask() = default;

RdmStatus RdmOpenTask(RdmTask& task) {
  // There is no Task to hand to OnTask yet, so this call uses Intercepted directly. Opening an
  // open task leaves its state untouched.
  return rdm::Intercepted(kOpenTask, [&] {
    if (task.state) return kRdmAlreadyOpen;
    task.state = std::make_unique<Task>();
    return kRdmOk;
  });
}

RdmStatus RdmCloseTask(RdmTask& task) {
  return OnTask(kCloseTask, task, [&](Task&) {
    // This destroys the very Task that OnTask passed in, so the lambda reads nothing from it
    // afterwards.
    task.state.reset();
    return kRdmOk;
  });
}

RdmStatus RdmSetErrorCallback(RdmErrorCallback callback, RdmTask& task) {
  return Set(kSetErrorCallback, task, &Task::callback, callback);
}

RdmStatus RdmSetUserId(std::string_view userId, RdmTask& task) {
  return OnTask(kSetUserId, task, [&](Task& state) { return state.SetUserId(userId); });
}

RdmStatus RdmSetPath28(std::string_view directory, RdmTask& task) {
  // RdmSetPath29 writes the same field, so the later of the two calls wins. OpenDatabase reads it,
  // so it must be set before then.
  return Set(kSetPath28, task, &Task::directory, directory, !directory.empty());
}

RdmStatus RdmSetPath29(std::string_view directory, RdmTask& task) {
  return Set(kSetPath29, task, &Task::directory, directory, !directory.empty());
}

RdmStatus RdmSetPath30(std::string_view directory, RdmTask& task) {
  return Accept(kSetPath30, task, !directory.empty());
}

RdmStatus RdmSetPath31(std::string_view directory, RdmTask& task) {
  return Accept(kSetPath31, task, !directory.empty());
}

RdmStatus RdmSetPath138(std::string_view directory, RdmTask& task) {
  return Accept(kSetPath138, task, !directory.empty());
}

RdmStatus RdmOption70(uint32_t /*options*/, RdmTask& task) { return Accept(kOption70, task); }
RdmStatus RdmOption71(uint32_t /*options*/, RdmTask& task) { return Accept(kOption71, task); }
RdmStatus RdmOrdinal134(RdmTask& task) { return Accept(kOrdinal134, task); }

RdmStatus RdmSetPages(int16_t /*cachePages*/, int16_t /*indexPages*/, RdmTask& task) {
  return AcceptBeforeOpen(kSetPages, task);
}

RdmStatus RdmSetMaxFiles(int16_t /*count*/, RdmTask& task) {
  return AcceptBeforeOpen(kSetMaxFiles, task);
}

RdmStatus RdmSetCommType(RdmCommType type, RdmTask& task) {
  // Admits 2 to 5, and so refuses kRdmCommNone.
  return Set(kSetCommType, task, &Task::commType, type, type >= kRdmCommB && type <= kRdmCommS);
}

RdmStatus RdmSetting109(int16_t milliseconds, RdmTask& task) {
  // Zero is accepted. RdmLockGroup and Change read the value at each call, so a new one also
  // applies to a database that is already open.
  return Set(kSetting109, task, &Task::lockTimeout, std::chrono::milliseconds(milliseconds),
             milliseconds >= 0);
}

RdmStatus RdmOpenDatabase(std::string_view name, std::string_view mode, RdmTask& task) {
  return OnTask(kOpenDatabase, task, [&](Task& state) { return OpenDatabase(state, name, mode); });
}

RdmStatus RdmCloseDatabase(RdmTask& task) {
  return OnTask(kCloseDatabase, task, [](Task& state) {
    // The old database is destroyed at the end of the condition, before Logout runs, so its
    // clean-up happens while the login still stands. A second close finds null and does nothing.
    if (std::exchange(state.database, nullptr)) state.manager.Logout();
    return kRdmOk;
  });
}

RdmStatus RdmGetCurrent(RdmAddress& address, RdmTask& task, int16_t db) {
  return Navigate(kGetCurrent, task, db, &Cursor::GetCurrent, address);
}

RdmStatus RdmSetCurrent(RdmAddress address, RdmTask& task, int16_t db) {
  return Navigate(kSetCurrent, task, db, &Cursor::SetCurrent, address);
}

RdmStatus RdmOrdinal129(RdmTask& task, int16_t db) {
  return Navigate(kOrdinal129, task, db, &Cursor::TakeKeyOfCurrent);
}

RdmStatus RdmReadRecord(RdmRecordType type, std::span<std::byte> record, RdmTask& task,
                        int16_t db) {
  return Navigate(kReadRecord, task, db, &Cursor::Read, type, record);
}

RdmStatus RdmRecordFirst(RdmRecordType type, RdmTask& task, int16_t db) {
  return Navigate(kRecordFirst, task, db, StartInType, type, Step::kFirst);
}

RdmStatus RdmRecordLast(RdmRecordType type, RdmTask& task, int16_t db) {
  return Navigate(kRecordLast, task, db, StartInType, type, Step::kLast);
}

RdmStatus RdmRecordSet(RdmRecordType type, RdmTask& task, int16_t db) {
  return Navigate(kRecordSet, task, db, &Cursor::ChooseType, type);
}

RdmStatus RdmRecordNext(RdmTask& task, int16_t db) {
  return Navigate(kRecordNext, task, db, &Cursor::StepInType, Step::kNext);
}

RdmStatus RdmRecordPrev(RdmTask& task, int16_t db) {
  return Navigate(kRecordPrev, task, db, &Cursor::StepInType, Step::kPrev);
}

RdmStatus RdmSetOwner(RdmSet set, RdmTask& task, int16_t db) {
  return Navigate(kSetOwner, task, db, &Cursor::SetOwner, set);
}

RdmStatus RdmSetCurrentMember(RdmSet set, RdmAddress address, RdmTask& task, int16_t db) {
  return Navigate(kSetCurrentMember, task, db, &Cursor::SetCurrentMember, set, address);
}

RdmStatus RdmSetFirst(RdmSet set, RdmTask& task, int16_t db) {
  return Navigate(kSetFirst, task, db, &Cursor::StepInSet, set, Step::kFirst);
}

RdmStatus RdmSetLast(RdmSet set, RdmTask& task, int16_t db) {
  return Navigate(kSetLast, task, db, &Cursor::StepInSet, set, Step::kLast);
}

RdmStatus RdmSetNext(RdmSet set, RdmTask& task, int16_t db) {
  return Navigate(kSetNext, task, db, &Cursor::StepInSet, set, Step::kNext);
}

RdmStatus RdmSetPrev(RdmSet set, RdmTask& task, int16_t db) {
  return Navigate(kSetPrev, task, db, &Cursor::StepInSet, set, Step::kPrev);
}

RdmStatus RdmMemberCount(RdmSet set, int32_t& count, RdmTask& task, int16_t db) {
  return Navigate(kMemberCount, task, db, &Cursor::CountMembers, set, count);
}

RdmStatus RdmKeyFind(RdmKeyField key, std::span<const std::byte> value, RdmTask& task, int16_t db) {
  return Navigate(kKeyFind, task, db, &Cursor::FindByKey, key, value);
}

RdmStatus RdmKeyFirst(RdmKeyField key, RdmTask& task, int16_t db) {
  return Navigate(kKeyFirst, task, db, &Cursor::StepInKey, key, Step::kFirst);
}

RdmStatus RdmKeyLast(RdmKeyField key, RdmTask& task, int16_t db) {
  return Navigate(kKeyLast, task, db, &Cursor::StepInKey, key, Step::kLast);
}

RdmStatus RdmKeyNext(RdmKeyField key, RdmTask& task, int16_t db) {
  return Navigate(kKeyNext, task, db, &Cursor::StepInKey, key, Step::kNext);
}

RdmStatus RdmKeyPrev(RdmKeyField key, RdmTask& task, int16_t db) {
  return Navigate(kKeyPrev, task, db, &Cursor::StepInKey, key, Step::kPrev);
}

RdmStatus RdmKeyRead(std::span<std::byte> value, RdmTask& task, int16_t db) {
  return Navigate(kKeyRead, task, db, &Cursor::ReadKey, value);
}

RdmStatus RdmCreateRecord(RdmRecordType type, std::span<const std::byte> record, RdmTask& task,
                          int16_t db) {
  return Change(kCreateRecord, task, db, &Cursor::Create, type, record);
}

RdmStatus RdmWriteRecord(RdmRecordType type, std::span<const std::byte> record, RdmTask& task,
                         int16_t db) {
  return Change(kWriteRecord, task, db, &Cursor::Write, type, record);
}

RdmStatus RdmDelete(RdmTask& task, int16_t db) {
  return Change(kDelete, task, db, &Cursor::Delete);
}

RdmStatus RdmConnect(RdmSet set, RdmTask& task, int16_t db) {
  return Change(kConnect, task, db, &Cursor::Connect, set);
}

RdmStatus RdmLockGroup(std::span<const RdmLockRequest> requests, RdmTask& task, int16_t db) {
  return OnDatabase(kLockGroup, task, db, [&](Database& database) {
    // Locks belong to the database rather than its cursor, so this goes around Navigate. The wait
    // is the same one that Change uses.
    return database.Lock(requests, task.state->lockTimeout);
  });
}

RdmStatus RdmFreeAllLocks(RdmTask& task) {
  return OnDatabase(kFreeAllLocks, task, kOnlyDatabase, &Database::FreeLocks);
}

RdmStatus RdmBeginTransaction(std::string_view /*id*/, RdmTask& task) {
  // The id is ignored, so it cannot tell one transaction from another.
  return OnDatabase(kBeginTransaction, task, kOnlyDatabase, &Database::Begin);
}

RdmStatus RdmEndTransaction(RdmTask& task) {
  return OnDatabase(kEndTransaction, task, kOnlyDatabase, &Database::Commit);
}

RdmStatus RdmAbortTransaction(RdmTask& task) {
  return OnDatabase(kAbortTransaction, task, kOnlyDatabase, &Database::Abort);
}

}  // namespace tarnel
