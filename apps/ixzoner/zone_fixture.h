// A document class for the tests of this folder, and a short notation for its zones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "apps/ixzoner/ocrindex.h"
#include "lib/lmr/lmrdcix.h"
#include "lib/lmr/lmrixd.h"
#include "lib/lmr/lmrixv.h"
#include "lib/lmr/lmrocr.h"
#include "platform/os/text.h"
#include "tests/support/records.h"

namespace tarnel::test {

struct ZoneSample {
  int16_t page;
  int32_t kind;
  std::string field;  // Empty for none.
};

using Texts = std::vector<std::string>;

// Starts each test with a class that has four fields and no zones. Models point to the fixture's
// database and environment, so they must not outlive it.
class ZoneTest : public ConnectionTest {
 protected:
  static constexpr const char* kSample = "C:\\SCANS\\FIRST.TIF";
  static constexpr RegistrationPoint kPoint{10, 20};

  ZoneTest() {
    AddQueues(database);
    UseNewClass({kQueueScan, kQueueOcrIndex, kQueueIndex});
  }

  void UseNewClass(std::vector<int16_t> route) {
    const ClassSample sample{
        .name = classId == 0 ? "Invoices" : os::Format("Class %X", classId),
        .route = std::move(route),
        .fields = {{"Vendor"}, {"Number", kSqlInteger, 10}, {"Due", kSqlDate, 10}, {"Remark"}}};
    const StoredClass stored = AddDocClass(database, sample);
    classId = stored.id;
    for (size_t i = 0; i < sample.fields.size(); ++i) {
      // Overwrites the ids of the previous class, so the names then stand for the new class's
      // fields.
      fields[sample.fields[i].name] = stored.fieldIds[i];
    }
  }

  // A model of what is stored now.
  std::unique_ptr<COcrIndex> Load() {
    auto zones = std::make_unique<COcrIndex>(&database, classId, &environment);
    EXPECT_EQ(zones->LoadSetup(), kOk);
    EXPECT_EQ(zones->LoadZoneList(), kOk);
    return zones;
  }

  // The zones of a page lie one below the other.
  static constexpr ZoneRect RectOf(int zone) {
    // Zone 2 runs from 200 to 260, which leaves a gap of 40 before zone 3.
    return {40, static_cast<int16_t>(100 * zone), 240, static_cast<int16_t>(100 * zone + 60)};
  }

  ResultCode Store(COcrIndex& zones, const ZoneSample& sample, int16_t number) {
    // The cast limits the assignment to the part for the current zone, so the settings of the
    // whole class, such as the sample file, stay. A field name that the class lacks makes at()
    // throw.
    static_cast<CurrentZone&>(zones.setup()) = {
        .m_page = sample.page,
        .m_zone = number,
        .m_zoneRect = RectOf(number),
        .m_regPoint = sample.kind == ZONE_REGISTRATION ? kPoint : RegistrationPoint{},
        .m_indexFieldId = sample.field.empty() ? 0 : fields.at(sample.field),
        .m_zoneKind = sample.kind};
    return zones.SaveCurrentZone();
  }

  // Stores the zones, numbered on each page in this order, and gives the model that did it.
  std::unique_ptr<COcrIndex> Given(const std::vector<ZoneSample>& samples) {
    auto zones = Load();
    zones->setup().SetSampleFile(kSample);
    for (const ZoneSample& sample : samples) {
      // Counts the zones stored so far, so samples on pages 1, 1 and 3 get the numbers 1, 2 and 1.
      const auto number = static_cast<int16_t>(zones->CountZonesOnPage(sample.page) + 1);
      EXPECT_EQ(Store(*zones, sample, number), kOk);
    }
    return zones;
  }

  // "1.2 OCR Vendor" for zone 2 of page 1.
  Texts Describe(const COcrIndex& zones) const {
    const std::map<int32_t, const char*> kinds = {
        {ZONE_REGISTRATION, "REG"}, {ZONE_OCR, "OCR"}, {ZONE_MANUAL, "MANUAL"}};
    Texts texts;
    for (const CZoneEntry& entry : zones.entries()) {
      texts.push_back(os::Format("%d.%d %s", entry.page, entry.zone, kinds.at(entry.kind)));
      for (const auto& [name, id] : fields) {
        // An entry whose field id matches none of the class's fields is described without a name.
        if (id == entry.fieldId) texts.back() += " " + name;
      }
    }
    return texts;
  }

  Texts Stored() { return Describe(*Load()); }

  CurrentZone StoredZone(int16_t page, int16_t zone) {
    const auto zones = Load();
    EXPECT_EQ(zones->LoadZone(page, zone), kOk);
    // Copies only the part for the zone, so the result remains valid when the model goes.
    return zones->setup();
  }

  void RemoveFromClass(const std::string& field) {
    LmrDocClassIndex index;
    index.filter = {.docClassId = classId, .fieldId = fields.at(field)};
    index.writeMask = kLockClassFields;
    // The filter and the write mask are set before the index is opened. A failed ASSERT leaves
    // only this helper, not the test that called it.
    ASSERT_EQ(index.Open(database, kOpenUpdate), kOk);
    EXPECT_EQ(index.Find(), kOk);
    EXPECT_EQ(index.Read(), kOk);
    EXPECT_EQ(index.Delete(kCommit), kOk);
    EXPECT_EQ(index.Close(kCloseEnd), kOk);
  }

  template <typename Class>
  auto RecordsOfClass() {
    return ReadAll<Class>(database, {.docClassId = classId});
  }

  LmrId classId = 0;
  std::map<std::string, LmrId> fields;
};

}  // namespace tarnel::test
