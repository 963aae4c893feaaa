// The zones of the sample classes, stored as ixzoner stores them.
#include <set>
#include <vector>

#include "lib/ocrmodel/indexdb.h"
#include "lib/ocrmodel/languages.h"
#include "lib/ocrmodel/ocritpl.h"
#include "sample/installation.h"

namespace tarnel::sample {
namespace {

// Turns lists of zone plans into the stored index setups of Claims and Orders. AddIndexSetups
// hands each list to AddSetup, which looks up a plan's page and rectangle on the class's form and
// numbers the zone. A manual zone is then stored through CIndexDb, the other kinds through
// AddOcrZone and COcrIndexTemplate. One COcrIndexTemplate serves all zones of a class, so a value
// set for one zone is still there for the next unless something sets it again. The classes with
// their fields and forms must be in the installation first, since at() throws for a missing name.
struct ZonePlan {
  int32_t kind;
  std::string place;  // On the class's form. A registration zone also reads it as its text.
  std::string field;
  TextContent content = kTextContentUnrestricted;
};

ZoneRect ToZoneRect(const QRect& rect) {
  return {static_cast<int16_t>(rect.left()), static_cast<int16_t>(rect.top()),
          static_cast<int16_t>(rect.right()), static_cast<int16_t>(rect.bottom())};
}

ResultCode AddOcrZone(COcrIndexTemplate& setup, const ZonePlan& plan) {
  const bool registers = plan.kind == ZONE_REGISTRATION;
  // The object still holds the values of the zone before. The defaults come first, so that the
  // plan's own values have the last word.
  setup.SetIndexDefaults();
  setup.m_textContent = plan.content;
  if (plan.content == kTextContentNumeric) setup.m_spellMode = kSpellModeNone;
  // Set for plain OCR zones too, so that nothing of a registration zone carries over to the zone
  // after it.
  setup.m_regPoint =
      registers ? RegistrationPoint{kTitleMargin, kTitleMargin} : RegistrationPoint{};
  setup.SetRegistrationText(registers ? plan.place : "");
  return setup.SaveAll();
}

// The zones of a page are numbered in the order of `plans`.
ResultCode AddSetup(Installation& installation, const std::string& className,
                    const std::vector<ZonePlan>& plans) {
  const SampleClass& owner = installation.classes.at(className);
  COcrIndexTemplate setup(&installation.database, owner.id, &installation.environment);
  CIndexDb manualZones(&installation.database, owner.id, &installation.environment);
  setup.SetSampleFile(owner.sampleFile);
  setup.SetDictionary(kDictionary);
  setup.m_language = LanguageNumber("ENGLISH - UNITED STATES");
  setup.m_country = CountryNumber("UNITED STATES");

  std::map<int, int16_t> zonesOnPage;
  std::set<int> ocrPages;
  for (const ZonePlan& plan : plans) {
    const Place& place = owner.form.places.at(plan.place);
    setup.m_page = static_cast<int16_t>(place.page);
    // A page new to the map starts at 0, so its first zone is 1. Manual zones share the count:
    // "Date of loss" becomes zone 5 of its page, after one registration and three OCR zones.
    setup.m_zone = ++zonesOnPage[place.page];
    setup.m_zoneRect = ToZoneRect(place.rect);
    setup.m_indexFieldId = plan.field.empty() ? 0 : owner.fields.at(plan.field);
    if (plan.kind == ZONE_MANUAL) {
      TARNEL_TRY(manualZones.AddDescriptor(setup.m_indexFieldId, setup.m_page, setup.m_zone,
                                           setup.m_zoneRect));
      TARNEL_TRY(manualZones.SaveClassValidateText(owner.sampleFile));
    } else {
      TARNEL_TRY(AddOcrZone(setup, plan));
      ocrPages.insert(place.page);
    }
  }
  // A set counts a page once, however many zones it has. Pages with manual zones alone are left
  // out.
  return setup.UpdateOcrPageCount(static_cast<int16_t>(ocrPages.size()));
}

}  // namespace

ResultCode AddIndexSetups(Installation& installation) {
  TARNEL_TRY(AddSetup(installation, "Claims",
                      {
                          {ZONE_REGISTRATION, "CLAIM FORM"},
                          {ZONE_OCR, "Claim number", "ClaimNumber", kTextContentNumeric},
                          {ZONE_OCR, "Policy number", "PolicyNumber"},
                          {ZONE_OCR, "Name of claimant", "Claimant"},
                          {ZONE_MANUAL, "Date of loss", "DateOfLoss"},
                          {ZONE_OCR, "Amount claimed", "AmountClaimed", kTextContentNumeric},
                          {ZONE_MANUAL, "Adjuster", "Adjuster"},
                      }));
  return AddSetup(installation, "Orders",
                  {{ZONE_OCR, "Order number", "OrderNumber", kTextContentNumeric}});
}

}  // namespace tarnel::sample
