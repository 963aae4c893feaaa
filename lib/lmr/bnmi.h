// The name catalog: unique 24-bit ids for names, kept in a file that several programs share.
//
// A name is first reserved, which gives it its id and makes it count as taken, and then committed
// or aborted. Every operation records and logs its failure in `error`, unless that is null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/vlx/error.h"
#include "lib/vlx/string_map.h"
#include "platform/os/file.h"

namespace tarnel {

inline constexpr size_t kCatalogMaxName = 30;
inline constexpr uint32_t kCatalogMaxId = 0x00FFFFFF;

class LmrCatalogFile;

// A reserved name. Commit and Abort use it up, whatever their result. One that is dropped instead
// stays reserved until 50 further ids have been handed out. It must not outlive its catalog.
class LmrCatalogReservation {
 public:
  LmrCatalogReservation() = default;
  LmrCatalogReservation(const LmrCatalogReservation&) = delete;
  LmrCatalogReservation& operator=(const LmrCatalogReservation&) = delete;

  // kErrDamagedFile when the reservation has been reclaimed meanwhile; kErrBadArgument when there
  // is none.
  ResultCode Commit(VlxError* error = nullptr) { return Finish(Outcome::kCommit, error); }
  ResultCode Abort(VlxError* error = nullptr) { return Finish(Outcome::kAbort, error); }

 private:
  friend class LmrCatalogFile;
  enum class Outcome { kCommit, kAbort };

  ResultCode Finish(Outcome outcome, VlxError* error);

  LmrCatalogFile* catalog_ = nullptr;
  size_t slot_ = 0;
  uint32_t id_ = 0;
};

class LmrCatalog {
 public:
  virtual ~LmrCatalog() = default;

  // Makes the catalog empty. `firstId` is the first id that it hands out.
  virtual ResultCode Create(uint32_t firstId, VlxError* error = nullptr) = 0;

  // kErrDuplicateKey for a name that is reserved or committed. A failure leaves `id` and
  // `reservation` alone.
  virtual ResultCode Reserve(std::string_view name, uint32_t& id,
                             LmrCatalogReservation& reservation, VlxError* error = nullptr) = 0;

  // Frees the name that has this id; kErrNoBatchId when none has.
  virtual ResultCode Remove(uint32_t id, VlxError* error = nullptr) = 0;

  // Gives the id of a committed name. Any other name is no failure and leaves `id` alone.
  virtual ResultCode Lookup(std::string_view name, uint32_t& id, VlxError* error = nullptr) = 0;

  // Adds every committed name to `map`.
  virtual ResultCode LoadAll(CMapStringToDWORD& map, VlxError* error = nullptr) = 0;
};

// Makes the catalog object for the file `path`, which is not touched yet.
ResultCode LmrOpenCatalog(std::string_view path, std::unique_ptr<LmrCatalog>& catalog,
                          VlxError* error = nullptr);

int32_t LmrCatalogHash(std::string_view name);

// Each operation holds the file exclusively while it runs; a busy file is tried 100 times, 200 ms
// apart. The table is cached, and read again when the file's generation has changed.
class LmrCatalogFile final : public LmrCatalog {
 public:
  explicit LmrCatalogFile(std::string_view path) : path_(path) {}

  ResultCode Create(uint32_t firstId, VlxError* error = nullptr) override;
  ResultCode Reserve(std::string_view name, uint32_t& id, LmrCatalogReservation& reservation,
                     VlxError* error = nullptr) override;
  ResultCode Remove(uint32_t id, VlxError* error = nullptr) override;
  ResultCode Lookup(std::string_view name, uint32_t& id, VlxError* error = nullptr) override;
  ResultCode LoadAll(CMapStringToDWORD& map, VlxError* error = nullptr) override;

  // Writes a line on the cache's hits and the file's contention to the standard error stream.
  void DumpStats() const;

 private:
  friend class LmrCatalogReservation;

  // The file is a header and then the slots, 40 bytes each.
  struct [[gnu::packed]] Header {
    uint32_t generation = 0;  // Every change of the file counts it up.
    uint32_t nextId = 0;
    std::byte unused[32] = {};
  };

  struct [[gnu::packed]] Slot {
    static constexpr uint8_t kCommitted = 0;
    static constexpr uint8_t kFree = 0x01;
    static constexpr uint8_t kReserved = 0x02;

    bool IsFree() const { return (flags & kFree) != 0; }
    bool IsReserved() const { return !IsFree() && (flags & kReserved) != 0; }
    bool IsCommitted() const { return !IsFree() && !IsReserved(); }
    std::string_view Name() const { return {name, length}; }

    uint32_t id = 0;
    int32_t hash = 0;
    uint8_t flags = kCommitted;
    uint8_t length = 0;
    char name[kCatalogMaxName] = {};  // Not terminated.
  };
  static_assert(sizeof(Header) == 40 && sizeof(Slot) == 40 && offsetof(Slot, flags) == 8);

  static uint64_t OffsetOf(size_t slot) { return sizeof(Header) + slot * sizeof(Slot); }

  ResultCode OpenExclusively(os::File& file, os::Access access, VlxError* error);
  ResultCode Load(os::File& file, os::Access access, VlxError* error);
  ResultCode Reload(os::File& file, VlxError* error);
  const Slot* FindName(std::string_view name) const;
  void ReclaimStaleReservations();
  ResultCode WriteTable(os::File& file, VlxError* error);
  ResultCode WriteFlags(os::File& file, uint32_t generation, size_t slot, uint8_t flags,
                        VlxError* error);
  ResultCode Finish(size_t slot, uint32_t id, uint8_t flags, VlxError* error);

  std::string path_;
  bool cached_ = false;  // Whether the next two are the file's, as of their generation.
  Header header_;
  std::vector<Slot> slots_;

  long hits_ = 0;
  long loads_ = 0;
  long contentions_ = 0;
  long reopens_ = 0;
};

}  // namespace tarnel
