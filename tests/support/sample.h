// The sample installation, for tests and benchmarks that run the real programs.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/fresh_database.h"
#include "tests/support/temp_root.h"

namespace tarnel::test {

// Runs sample-install on the present TARNEL_ROOT, so declare it after the TempRoot. While it lives
// VOREDORO names a workstation, as the setup programs require, and FRNROOT the sample library.
// Failures throw.
//
// The classes (sample/classes.cpp has their fields and routes, sample/index_setups.cpp the zones):
//   Invoices  six index fields, no setup; kInvoicePages are made for it
//   Claims    page 1: a registration, three OCR and a MANUAL zone; 2: an OCR, 3: a MANUAL zone;
//             also a full-text setup
//   Orders    one OCR zone, and a batch waiting
//   Letters   no index field
class SampleInstallation {
 public:
  // Letter pages of 2550 by 3300 pixels.
  static constexpr const char* kInvoicePages = "C:\\TARNEL\\SAMPLES\\INVOICE.TIF";  // two
  static constexpr const char* kClaimPages = "C:\\TARNEL\\SAMPLES\\CLAIM.TIF";      // three
  static constexpr const char* kOrderPages = "C:\\TARNEL\\SAMPLES\\ORDER.TIF";      // one

  SampleInstallation();
  ~SampleInstallation() { StopLockManager(); }

  int32_t ClassId(const std::string& name) const { return ids_.at(name); }

  // "-C:" and the class's id.
  std::string ClassSwitch(const std::string& name) const;

 private:
  ScopedEnvironment workstation_{"VOREDORO", "WS01"};
  ScopedEnvironment library_{"FRNROOT", "C:\\TARNEL\\FRNROOT"};
  std::map<std::string, int32_t> ids_;
};

}  // namespace tarnel::test
