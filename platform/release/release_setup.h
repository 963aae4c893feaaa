// How the batches of one document class are released, as plain values.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::release {

// An index class, key field, workflow or workbasket of the library, or a capture index field. An
// item without a name stands for none.
struct Item {
  bool operator==(const Item&) const = default;
  bool empty() const { return name.empty(); }

  int32_t id = 0;
  std::string name;
};
using Items = std::vector<Item>;

// The first element that has that name or id; null when there is none.
template <typename Named>
const Named* FindByName(const std::vector<Named>& list, std::string_view name) {
  const auto found = std::ranges::find(list, name, &Named::name);
  return found == list.end() ? nullptr : &*found;
}
inline const Item* FindById(const Items& list, int32_t id) {
  const auto found = std::ranges::find(list, id, &Item::id);
  return found == list.end() ? nullptr : &*found;
}

// A key field of the library takes the value of a capture index field. Across runs the first is
// known by its name, the second by its id.
struct FieldLink {
  bool operator==(const FieldLink&) const = default;

  Item keyField;
  Item indexField;
};

// The index class of the documents, or of one folder level.
struct LinkedClass {
  bool operator==(const LinkedClass&) const = default;
  bool IsComplete() const { return !indexClass.empty() && !links.empty(); }

  Item indexClass;
  std::vector<FieldLink> links;
};

// The numbers of these are stored.
enum class FullTextStorage : int16_t { kNone, kNoteLog, kBase, kMgds };
enum class ImageFormat : int16_t { kTiff, kModca };
enum class RouteTarget : int16_t { kWorkflow, kWorkbasket };
enum Priority { kNormalPriority, kLowPriority, kUrgentPriority, kPriorityCount };

using TimeOfDay = std::chrono::seconds;  // Since midnight.

struct ReleaseSetup {
  bool operator==(const ReleaseSetup&) const = default;

  std::string server;
  LinkedClass documents;

  FullTextStorage fullText = FullTextStorage::kNone;
  ImageFormat imageFormat = ImageFormat::kTiff;
  bool releaseSeparators = false;

  bool autoFolder = false;  // The folder levels are kept in the class's INI file.

  bool routed = false;
  RouteTarget routeTarget = RouteTarget::kWorkflow;
  Item workflow;
  Item workbasket;

  // Batches of a timed priority are released between the two times; a stop time before the start
  // time lies on the next day. Equal times mean that none were given.
  std::array<bool, kPriorityCount> timed{};
  TimeOfDay startTime{};
  TimeOfDay stopTime{};
};

}  // namespace tarnel::release
