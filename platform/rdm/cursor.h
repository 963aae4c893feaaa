// A task's currency: its current record and its positions, and the changes made through them.
// rdm.h states what each operation does.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/rdm/workspace.h"

namespace tarnel::rdm {

enum class Step { kFirst, kLast, kNext, kPrev };

class Cursor {
 public:
  explicit Cursor(Workspace& workspace) : workspace_(workspace) {}

  // From now on no other task changes the record types in this TypeBit mask, so making the current
  // record current again need not fetch it again. What was fetched before is forgotten.
  void SetStableTypes(uint32_t types);

  RdmStatus GetCurrent(RdmAddress& address) const;
  RdmStatus SetCurrent(RdmAddress address);
  RdmStatus Read(RdmRecordType type, std::span<std::byte> record);

  RdmStatus ChooseType(RdmRecordType type);
  RdmStatus StepInType(Step step);

  RdmStatus SetOwner(RdmSet set);
  RdmStatus SetCurrentMember(RdmSet set, RdmAddress address);
  RdmStatus StepInSet(RdmSet set, Step step);
  RdmStatus CountMembers(RdmSet set, int32_t& count);

  RdmStatus TakeKeyOfCurrent();
  RdmStatus FindByKey(RdmKeyField field, std::span<const std::byte> value);
  RdmStatus StepInKey(RdmKeyField field, Step step);
  RdmStatus ReadKey(std::span<std::byte> value) const;

  RdmStatus Create(RdmRecordType type, std::span<const std::byte> record);
  RdmStatus Write(RdmRecordType type, std::span<const std::byte> record);
  RdmStatus Delete();
  RdmStatus Connect(RdmSet set);

 private:
  struct SetPosition {
    RdmAddress owner = 0;
    RdmAddress member = 0;  // 0: before the first and after the last
  };

  // Makes sure that row_ holds the current record, which must be of `type` when one is given.
  RdmStatus Load();
  RdmStatus Load(RdmRecordType type);

  // Makes the first row beyond `from` current, provided that it has `value` when that is given.
  RdmStatus MoveTo(Order order, const Place& from, Direction direction,
                   const std::string* value = nullptr);
  void MakeCurrent(Row& row);
  void Remember(const Row& row);
  void StandOn(const Row& row);
  void StandInKey(const Row& row);

  // Steps in `key` go on from the current record, and ReadKey gives its value.
  void ArriveInKey(const RdmKeyInfo& key);
  RdmStatus Fill(RdmRecordType type, std::span<const std::byte> record, Row& row);

  Workspace& workspace_;
  uint32_t stableTypes_ = 0;

  RdmAddress address_ = 0;  // last made current, even when it holds no record
  bool hasCurrent_ = false;
  bool loaded_ = false;  // row_ holds the current record
  Row row_;
  Row candidate_;  // a member so that its memory is used again

  RdmRecordType scanType_ = kRecNone;
  std::map<RdmKeyField, Place> keys_;
  const RdmKeyInfo* lastKey_ = nullptr;
  std::string lastKeyValue_;
  std::map<RdmSet, SetPosition> sets_;

  // Where the records last made current stood, without their content: for a caller that returns to
  // one after other steps, when it has been deleted meanwhile by this task or another.
  std::deque<Row> places_;
};

}  // namespace tarnel::rdm
