/*
 * Stores a ReleaseSetup as one release record and one column record per link, and reads it back.
 * Encode and Decode convert between the setup and the numbered places of the release record,
 * EncodeLink and DecodeLink do the same for a link. SetupAccess opens both record objects for one
 * class; a change then works on them and ends in Commit, which asks beforeCommit and then closes
 * them, or aborts. Load and KeepLinksTo hand out a setup once everything has succeeded and leave
 * it empty otherwise.
 */
#include "platform/release/setup_records.h"

#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrdoccl.h"
#include "lib/lmr/lmrfld.h"
#include "lib/lmr/lmrrel.h"
#include "platform/os/text.h"

namespace tarnel::release {
namespace {

// The places in a ReleaseRecord.
enum Value { kFullText, kImageFormat, kRouted, kTimedPriorities, kRouteTarget };
// These numbers are places in stored records, so a new one goes at the end and none may change.
enum Switch { kReleaseSeparators, kAutoFolder };
enum Text { kIndexClass, kWorkflow, kWorkbasket, kServer };

// A value that is not set, or unknown, is the first of its kind.
template <typename Choice>
Choice ToChoice(int16_t value, Choice last) {
  // The stored number may be anything: with kMgds (3) as the last, both -1 and 4 give kNone.
  return value >= 0 && value <= static_cast<int16_t>(last) ? static_cast<Choice>(value) : Choice{};
}

LmrDateTime ToStoredTime(TimeOfDay time) {
  const std::chrono::hh_mm_ss parts(time);
  return LmrDateTime(os::Format("%02d%02d%02d", static_cast<int>(parts.hours().count()),
                                static_cast<int>(parts.minutes().count()),
                                static_cast<int>(parts.seconds().count())));
}

TimeOfDay FromStoredTime(std::string_view stored) {
  using namespace std::chrono;
  // "220509" becomes the number 220509: 220509 / 10000 = 22 hours, 2205 % 100 = 5 minutes, 220509
  // % 100 = 9 seconds. A text that is no number counts as midnight, and so does one past the end
  // of the day, such as "250000".
  const unsigned digits = os::ParseNumber<unsigned>(stored).value_or(0);
  const TimeOfDay time =
      hours(digits / 10000) + minutes(digits / 100 % 100) + seconds(digits % 100);
  return time < days(1) ? time : TimeOfDay{};
}

void Encode(const ReleaseSetup& setup, ReleaseRecord& record) {
  int timed = 0;
  for (int priority = 0; priority < kPriorityCount; ++priority) {
    // Bit n stands for the priority with the number n: low (1) and urgent (2) give 2 + 4 = 6. The
    // order of Priority is therefore part of the stored form.
    if (setup.timed[priority]) timed |= 1 << priority;
  }
  record.values[kFullText] = static_cast<int16_t>(setup.fullText);
  record.values[kImageFormat] = static_cast<int16_t>(setup.imageFormat);
  record.values[kRouted] = setup.routed;
  record.values[kTimedPriorities] = static_cast<int16_t>(timed);
  record.values[kRouteTarget] = static_cast<int16_t>(setup.routeTarget);
  record.switches[kReleaseSeparators] = setup.releaseSeparators;
  record.switches[kAutoFolder] = setup.autoFolder;

  // An item takes the same place in both lists, its name in the short text and its id in the long
  // one. Without a name the id is dropped, so that it loads as the empty Item.
  const auto put = [&](Text place, const Item& item) {
    record.shortTexts[place] = item.name;
    record.longTexts[place] = item.empty() ? "" : std::to_string(item.id);
  };
  put(kIndexClass, setup.documents.indexClass);
  put(kWorkflow, setup.workflow);
  put(kWorkbasket, setup.workbasket);
  record.longTexts[kServer] = setup.server;
  record.startTime = ToStoredTime(setup.startTime);
  record.endTime = ToStoredTime(setup.stopTime);
}

ReleaseSetup Decode(const ReleaseRecord& record) {
  const auto get = [&](Text place) {
    return Item{os::ParseNumber<int32_t>(record.longTexts[place]).value_or(0),
                record.shortTexts[place].str()};
  };
  // The links stay empty here; they lie in the column records, and the callers add them.
  ReleaseSetup setup{
      .server = record.longTexts[kServer].str(),
      .documents = {get(kIndexClass)},
      .fullText = ToChoice(record.values[kFullText], FullTextStorage::kMgds),
      .imageFormat = ToChoice(record.values[kImageFormat], ImageFormat::kModca),
      .releaseSeparators = record.switches[kReleaseSeparators] != 0,
      .autoFolder = record.switches[kAutoFolder] != 0,
      .routed = record.values[kRouted] == 1,
      .routeTarget = ToChoice(record.values[kRouteTarget], RouteTarget::kWorkbasket),
      .workflow = get(kWorkflow),
      .workbasket = get(kWorkbasket),
      .startTime = FromStoredTime(record.startTime),
      .stopTime = FromStoredTime(record.endTime),
  };
  for (int priority = 0; priority < kPriorityCount; ++priority) {
    setup.timed[priority] = (record.values[kTimedPriorities] >> priority & 1) != 0;
  }
  return setup;
}

ReleaseColRecord EncodeLink(LmrId docClassId, const FieldLink& link) {
  // The index field's name is not stored. A loaded link has the id alone, so empty() on its
  // indexField is true although it stands for a field.
  ReleaseColRecord record{docClassId, link.indexField.id};
  record.text = std::to_string(link.keyField.id) + ',' + link.keyField.name;
  return record;
}

FieldLink DecodeLink(const ReleaseColRecord& record) {
  const std::string_view text = record.text;
  // Splits at the first comma, so the name may have commas: "7,Seven, the last" gives 7 and
  // "Seven, the last". Without a comma, npos + 1 wraps to 0 and the whole text becomes the name.
  const size_t comma = text.find(',');
  return {.keyField = {os::ParseNumber<int32_t>(text.substr(0, comma)).value_or(0),
                       std::string(text.substr(comma + 1))},
          .indexField = {record.columnId}};
}

// For the step that takes the locks: the engine's own code tells the user who or what is in the
// way.
ResultCode WithCause(const LmrObject& object, ResultCode result) {
  return result == kErrEngine ? object.GetError().code : result;
}

// The two record objects of a class's setup, under one set of locks and in one transaction.
class SetupAccess {
 public:
  ResultCode Open(LmrDatabase& database, LmrId docClassId, LmrOpenMode mode) {
    release.filter.docClassId = docClassId;
    columns.filter.docClassId = docClassId;
    for (LmrObject* object : std::initializer_list<LmrObject*>{&release, &columns}) {
      // Both objects ask for both locks, not just for the one of their own records, so that the
      // two share one set.
      object->readMask = object->writeMask = kLockRelease | kLockReleaseCol;
      TARNEL_TRY(object->Open(database, mode));
    }
    return kOk;
  }

  ResultCode ReadRelease(bool& found) {
    const ResultCode result = WithCause(release, release.Find());
    found = result == kOk;
    if (found) return release.Read();
    // A class without a setup is no failure: `found` is false and the result is kOk.
    return result == LMR_NOT_FOUND ? kOk : result;
  }

  // Hands each link that it keeps to `kept`.
  ResultCode DeleteLinksExceptTo(const Items& fields,
                                 const std::function<void(const FieldLink&)>& kept = {}) {
    return LmrForEach(columns, [&] {
      // An empty `fields` matches nothing, so Save and Delete pass {} to remove the class's links
      // altogether.
      if (FindById(fields, columns.record.columnId) == nullptr) return columns.Delete(kKeepOpen);
      if (kept) kept(DecodeLink(columns.record));
      return kOk;
    });
  }

  ResultCode Commit(const BeforeCommit& beforeCommit) {
    // beforeCommit runs when the changes are made but not yet committed, so its failure can still
    // undo them.
    if (const ResultCode result = beforeCommit ? beforeCommit() : kOk; result != kOk) {
      // Closing would commit what this transaction has done so far.
      release.AbortTransaction();
      columns.AbortTransaction();
      return result;
    }
    // The close with kCloseEnd comes last, so that the changes of both objects end in the one
    // transaction.
    TARNEL_TRY(columns.Close(kCloseKeep));
    return release.Close(kCloseEnd);
  }

  LmrRelease release;
  LmrReleaseCol columns;

 private:
  // Members are destroyed in reverse order, so the guards, declared last, go while the objects
  // they refer to still exist.
  LmrCloseGuard releaseGuard_{release};
  LmrCloseGuard columnsGuard_{columns};
};

}  // namespace

ResultCode SetupRecords::FindClass() {
  // The engine takes an address of another record type, or of nothing, for a failure of its own.
  LmrDocClass classes;
  TARNEL_TRY(classes.Open(database_, kOpenReadOnly));
  const LmrCloseGuard guard(classes);
  bool found = false;
  const auto compare = [&] {
    // Returning kOk goes on to the next class, so |= keeps a match from being reset by the classes
    // after it.
    found |= classes.record.id == docClassId_;
    return kOk;
  };
  TARNEL_TRY(WithCause(classes, LmrForEach(classes, compare)));
  return found ? kOk : LMR_NOT_FOUND;
}

ResultCode SetupRecords::ListIndexFields(Items& fields) {
  fields.clear();
  LmrDocClassIndex members;
  members.filter.docClassId = docClassId_;
  members.readMask = kLockClassFields;
  TARNEL_TRY(members.Open(database_, kOpenReadOnly));
  const LmrCloseGuard membersGuard(members);
  const auto collect = [&] {
    fields.push_back({members.record.fieldId});
    return kOk;
  };
  TARNEL_TRY(WithCause(members, LmrForEach(members, collect)));

  // The names come from the field templates, opened anew for each id. If one fails, the list is
  // left with ids that have no name, so it may be used on success only.
  for (Item& field : fields) {
    LmrFieldTemplate fieldTemplate;
    fieldTemplate.filter.id = field.id;
    TARNEL_TRY(fieldTemplate.Open(database_, kOpenReadOnly));
    const LmrCloseGuard guard(fieldTemplate);
    TARNEL_TRY(fieldTemplate.Find());
    TARNEL_TRY(fieldTemplate.Read());
    field.name = fieldTemplate.GetName();
    TARNEL_TRY(fieldTemplate.Close(kCloseKeep));
  }
  return kOk;
}

ResultCode SetupRecords::Load(std::optional<ReleaseSetup>& setup) {
  setup.reset();
  SetupAccess access;
  TARNEL_TRY(access.Open(database_, docClassId_, kOpenReadOnly));
  bool found = false;
  TARNEL_TRY(access.ReadRelease(found));
  // No setup is a success with an empty `setup`; links without a release record are not looked at.
  if (!found) return kOk;

  ReleaseSetup stored = Decode(access.release.record);
  TARNEL_TRY(LmrForEach(access.columns, [&] {
    stored.documents.links.push_back(DecodeLink(access.columns.record));
    return kOk;
  }));
  setup = std::move(stored);
  return kOk;
}

ResultCode SetupRecords::Save(const ReleaseSetup& setup, const BeforeCommit& beforeCommit) {
  SetupAccess access;
  TARNEL_TRY(access.Open(database_, docClassId_, kOpenUpdate));
  bool found = false;
  TARNEL_TRY(access.ReadRelease(found));
  // A record that was read stays and is overlaid by Encode; a new one starts blank with the class
  // id.
  if (!found) access.release.record = {.docClassId = docClassId_};
  Encode(setup, access.release.record);
  TARNEL_TRY(found ? access.release.Write(kKeepOpen) : access.release.Add(kKeepOpen));

  // The old links must go before the new ones are added; afterwards, this call would delete the
  // new ones as well.
  TARNEL_TRY(access.DeleteLinksExceptTo({}));
  for (const FieldLink& link : setup.documents.links) {
    access.columns.record = EncodeLink(docClassId_, link);
    TARNEL_TRY(access.columns.Add(kKeepOpen));
  }
  return access.Commit(beforeCommit);
}

ResultCode SetupRecords::Delete(const BeforeCommit& beforeCommit) {
  SetupAccess access;
  TARNEL_TRY(access.Open(database_, docClassId_, kOpenUpdate));
  TARNEL_TRY(LmrForEach(access.release, [&] { return access.release.Delete(kKeepOpen); }));
  TARNEL_TRY(access.DeleteLinksExceptTo({}));
  return access.Commit(beforeCommit);
}

ResultCode SetupRecords::KeepLinksTo(const Items& fields, std::optional<ReleaseSetup>& setup,
                                     const BeforeCommit& beforeCommit) {
  setup.reset();
  SetupAccess access;
  TARNEL_TRY(access.Open(database_, docClassId_, kOpenUpdate));
  bool found = false;
  TARNEL_TRY(access.ReadRelease(found));
  std::optional<ReleaseSetup> kept;
  // Without a release record `kept` stays empty, but links to index fields outside `fields` are
  // still deleted.
  if (found) kept = Decode(access.release.record);
  TARNEL_TRY(access.DeleteLinksExceptTo(fields, [&](const FieldLink& link) {
    if (kept) kept->documents.links.push_back(link);
  }));
  TARNEL_TRY(access.Commit(beforeCommit));
  setup = std::move(kept);
  return kOk;
}

}  // namespace tarnel::release
