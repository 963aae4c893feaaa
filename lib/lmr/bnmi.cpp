// The name catalog and its file.
#include "lib/lmr/bnmi.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "lib/lmr/lmrcodes.h"
#include "platform/os/clock.h"

namespace tarnel {
namespace {

// A longer path is refused before `catalog` is assigned, so the caller keeps the object that it
// had.
constexpr size_t kMaxPath = 260;
constexpr uint32_t kLastId = kCatalogMaxId - 1;  // The ids wrap from here to 1.
constexpr uint32_t kStaleDistance = 50;
constexpr int kOpenAttempts = 100;
constexpr os::Milliseconds kOpenWait{200};

ResultCode Fail(VlxError* error, ResultCode code, os::Error cause = os::Error::kNone,
                SourceLine where = SourceLine::Here()) {
  if (error != nullptr) {
    error->SetError(code, {}, {.value2 = static_cast<int32_t>(cause)}, Logging::kOn, where);
  }
  return code;
}

ResultCode Read(os::File& file, uint64_t offset, std::span<std::byte> buffer, VlxError* error) {
  file.Seek(offset);
  const os::Error cause = file.ReadExactly(buffer);
  return cause == os::Error::kNone ? kOk : Fail(error, kErrFileRead, cause);
}

ResultCode Write(os::File& file, uint64_t offset, std::span<const std::byte> data,
                 VlxError* error) {
  file.Seek(offset);
  const os::Error cause = file.Write(data);
  return cause == os::Error::kNone ? kOk : Fail(error, kErrFileWrite, cause);
}

bool IsId(uint32_t id) { return id >= 1 && id <= kCatalogMaxId; }

}  // namespace

ResultCode LmrOpenCatalog(std::string_view path, std::unique_ptr<LmrCatalog>& catalog,
                          VlxError* error) {
  if (path.size() > kMaxPath) return Fail(error, kErrBadArgument);
  catalog = std::make_unique<LmrCatalogFile>(path);
  return kOk;
}

// Weights each byte, taken as signed, with its index and sums them modulo 2^32: "abc" gives 0*97 +
// 1*98 + 2*99 = 296. The first byte counts for nothing, so a name of one character has the hash 0,
// like the empty name. The value is stored in the file, and another formula would miss the names
// already there.
int32_t LmrCatalogHash(std::string_view name) {
  uint32_t hash = 0;
  for (uint32_t i = 0; i < name.size(); ++i) {
    hash += i * static_cast<uint32_t>(static_cast<int8_t>(name[i]));
  }
  return static_cast<int32_t>(hash);
}

ResultCode LmrCatalogReservation::Finish(Outcome outcome, VlxError* error) {
  using Slot = LmrCatalogFile::Slot;
  // The pointer is cleared before anything can fail, which is what makes a second Commit or Abort
  // end in kErrBadArgument.
  LmrCatalogFile* catalog = std::exchange(catalog_, nullptr);
  if (catalog == nullptr) return Fail(error, kErrBadArgument);
  return catalog->Finish(slot_, id_, outcome == Outcome::kCommit ? Slot::kCommitted : Slot::kFree,
                         error);
}

ResultCode LmrCatalogFile::Create(uint32_t firstId, VlxError* error) {
  if (!IsId(firstId)) return Fail(error, kErrBadArgument);
  os::File file;
  const os::Error cause = file.Open(path_, os::Access::kReadWrite, os::Share::kExclusive,
                                    os::Disposition::kCreateAlways);
  if (cause != os::Error::kNone) return Fail(error, kErrFileOther, cause);

  cached_ = false;  // The generations start again, so the cached one could come round.
  const Header header{.generation = 1, .nextId = firstId > kLastId ? 1 : firstId};
  return Write(file, 0, os::BytesOf(header), error);
}

ResultCode LmrCatalogFile::Reserve(std::string_view name, uint32_t& id,
                                   LmrCatalogReservation& reservation, VlxError* error) {
  if (name.size() > kCatalogMaxName) return Fail(error, kErrBadArgument);
  os::File file;
  TARNEL_TRY(Load(file, os::Access::kReadWrite, error));
  if (FindName(name) != nullptr) return Fail(error, kErrDuplicateKey);

  // Looked for before stale reservations are given up, so a slot reclaimed by this call is taken
  // by a later one at the earliest. With no free slot the table grows by one.
  const size_t index = std::ranges::find_if(slots_, &Slot::IsFree) - slots_.begin();
  ReclaimStaleReservations();
  if (index == slots_.size()) slots_.emplace_back();

  Slot& slot = slots_[index];
  slot = {.id = header_.nextId,
          .hash = LmrCatalogHash(name),
          .flags = Slot::kReserved,
          .length = static_cast<uint8_t>(name.size())};
  std::ranges::copy(name, slot.name);
  header_.nextId = header_.nextId >= kLastId ? 1 : header_.nextId + 1;
  // The cache is changed ahead of the file. That holds only because WriteTable drops the cache
  // when it fails, and `id` and `reservation` are set after it.
  ++header_.generation;
  TARNEL_TRY(WriteTable(file, error));

  id = slot.id;
  reservation.catalog_ = this;
  reservation.slot_ = index;
  reservation.id_ = id;
  return kOk;
}

ResultCode LmrCatalogFile::Remove(uint32_t id, VlxError* error) {
  if (!IsId(id)) return Fail(error, kErrBadArgument);
  os::File file;
  TARNEL_TRY(Load(file, os::Access::kReadWrite, error));
  const auto slot =
      std::ranges::find_if(slots_, [id](const Slot& s) { return !s.IsFree() && s.id == id; });
  if (slot == slots_.end()) return Fail(error, kErrNoBatchId);
  // Load has just matched header_ with the file, so its generation is the file's.
  return WriteFlags(file, header_.generation, slot - slots_.begin(), slot->flags | Slot::kFree,
                    error);
}

ResultCode LmrCatalogFile::Lookup(std::string_view name, uint32_t& id, VlxError* error) {
  os::File file;
  TARNEL_TRY(Load(file, os::Access::kRead, error));
  if (const Slot* slot = FindName(name); slot != nullptr && slot->IsCommitted()) id = slot->id;
  return kOk;
}

ResultCode LmrCatalogFile::LoadAll(CMapStringToDWORD& map, VlxError* error) {
  os::File file;
  TARNEL_TRY(Load(file, os::Access::kRead, error));
  // The rest works on the cache, so other programs get the file back before the map is filled.
  file.Close();
  for (const Slot& slot : slots_) {
    if (slot.IsCommitted()) map[slot.Name()] = slot.id;
  }
  return kOk;
}

void LmrCatalogFile::DumpStats() const {
  std::fprintf(stderr, "%ld/%ld (hits/total loads), %ld contentions, %ld reopen attempts\n", hits_,
               loads_, contentions_, reopens_);
}

// Tries again only while the file is busy; another error ends it at once. The last attempt does
// not sleep, so a file that stays busy costs 99 waits of 200 ms, or 19.8 seconds. contentions_
// counts the calls that had to wait, reopens_ the waits.
ResultCode LmrCatalogFile::OpenExclusively(os::File& file, os::Access access, VlxError* error) {
  for (int attempt = 1;; ++attempt) {
    const os::Error cause = file.Open(path_, access, os::Share::kExclusive);
    if (cause == os::Error::kNone) return kOk;
    if (!os::IsBusy(cause) || attempt == kOpenAttempts) return Fail(error, kErrCatalogOpen, cause);
    if (attempt == 1) ++contentions_;
    ++reopens_;
    os::Sleep(kOpenWait);
  }
}

// Opens the file and brings the cache up to date.
ResultCode LmrCatalogFile::Load(os::File& file, os::Access access, VlxError* error) {
  TARNEL_TRY(OpenExclusively(file, access, error));
  // The generation is the header's first field, so four bytes decide whether the cached table
  // still stands. `file` stays open, and thus locked, for the caller's own reads and writes.
  uint32_t generation = 0;
  TARNEL_TRY(Read(file, 0, os::WritableBytesOf(generation), error));
  ++loads_;
  if (!cached_ || generation != header_.generation) return Reload(file, error);
  ++hits_;
  return kOk;
}

ResultCode LmrCatalogFile::Reload(os::File& file, VlxError* error) {
  // Cleared first, since header_ and slots_ may hold a mixture until the last check has passed.
  cached_ = false;
  const uint64_t length = file.LengthAtOpen();
  // Header and slot are both 40 bytes, so one remainder covers the whole length: 120 bytes are a
  // header and two slots.
  if (length < sizeof(Header) || length % sizeof(Slot) != 0 || length > OffsetOf(kCatalogMaxId)) {
    return Fail(error, kErrDamagedFile);
  }
  slots_.resize((length - sizeof(Header)) / sizeof(Slot));
  TARNEL_TRY(Read(file, 0, os::WritableBytesOf(header_), error));
  TARNEL_TRY(Read(file, OffsetOf(0), std::as_writable_bytes(std::span(slots_)), error));

  // Name() takes the length as it stands, and one above 30 would read past the slot's name.
  const auto overlong = [](const Slot& slot) { return slot.length > kCatalogMaxName; };
  if (!IsId(header_.nextId) || std::ranges::any_of(slots_, overlong)) {
    return Fail(error, kErrDamagedFile);
  }
  cached_ = true;
  return kOk;
}

// The slot in which the name is reserved or committed.
const LmrCatalogFile::Slot* LmrCatalogFile::FindName(std::string_view name) const {
  const int32_t hash = LmrCatalogHash(name);
  const auto found = std::ranges::find_if(slots_, [&](const Slot& slot) {
    return !slot.IsFree() && slot.hash == hash && slot.Name() == name;
  });
  return found == slots_.end() ? nullptr : &*found;
}

void LmrCatalogFile::ReclaimStaleReservations() {
  const uint32_t nextId = header_.nextId;
  for (Slot& slot : slots_) {
    // How many ids ago the slot's id was given, on the circle of 1 to kLastId. An id not below
    // nextId dates from before the wrap, so one round is added: with nextId 50, id 0xFFFFFD is 50
    // - 0xFFFFFD + 0xFFFFFE = 51 behind and stale, 0xFFFFFE is 50 behind and kept. Committed slots
    // stay, however old.
    const uint32_t distance = nextId - slot.id + (slot.id < nextId ? 0 : kLastId);
    if (slot.IsReserved() && distance > kStaleDistance) slot.flags |= Slot::kFree;
  }
}

ResultCode LmrCatalogFile::WriteTable(os::File& file, VlxError* error) {
  ResultCode result = Write(file, 0, os::BytesOf(header_), error);
  if (result == kOk) result = Write(file, OffsetOf(0), std::as_bytes(std::span(slots_)), error);
  if (result != kOk) {
    cached_ = false;
    // A part of a new slot at the end would make the file a damaged one for good.
    file.SetLength(file.LengthAtOpen());
  }
  return result;
}

// Changes one slot's flags in the file, which stands at `generation`, and in a cache of that
// generation.
ResultCode LmrCatalogFile::WriteFlags(os::File& file, uint32_t generation, size_t slot,
                                      uint8_t flags, VlxError* error) {
  // The cache counts as lost until both writes are through. It is kept only if it is of the
  // generation just read: Finish does not load the table, so another program's changes may be
  // missing.
  const bool current =
      std::exchange(cached_, false) && header_.generation == generation && slot < slots_.size();
  ++generation;
  // The generation goes first: if the flags then fail to be written, other programs merely read
  // the table again, whereas the other order could leave them with stale flags.
  TARNEL_TRY(Write(file, 0, os::BytesOf(generation), error));
  TARNEL_TRY(Write(file, OffsetOf(slot) + offsetof(Slot, flags), os::BytesOf(flags), error));
  if (current) {
    header_.generation = generation;
    slots_[slot].flags = flags;
    cached_ = true;
  }
  return kOk;
}

ResultCode LmrCatalogFile::Finish(size_t slot, uint32_t id, uint8_t flags, VlxError* error) {
  os::File file;
  TARNEL_TRY(OpenExclusively(file, os::Access::kReadWrite, error));
  uint32_t generation = 0;
  Slot stored;
  TARNEL_TRY(Read(file, 0, os::WritableBytesOf(generation), error));
  TARNEL_TRY(Read(file, OffsetOf(slot), os::WritableBytesOf(stored), error));
  // The slot may have been reclaimed, and even given to another name, since Reserve. Without this
  // test a late Commit or Abort would act on that other name.
  if (stored.id != id || !stored.IsReserved()) return Fail(error, kErrDamagedFile);
  return WriteFlags(file, generation, slot, flags, error);
}

}  // namespace tarnel
