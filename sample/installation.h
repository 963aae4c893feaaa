// The sample installation while it is being made, and the steps that make it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "lib/lmr/lmrdb.h"
#include "lib/lmr/lmrobj.h"
#include "lib/vlx/error.h"
#include "sample/form_painter.h"

namespace tarnel::sample {

inline constexpr std::string_view kProductDirectory = "C:\\TARNEL\\";
inline constexpr std::string_view kDatabaseDirectory = "C:\\TARNEL\\DATABASE";
inline constexpr std::string_view kDictionary = "C:\\TARNEL\\ocrdict.txt";

struct SampleClass {
  LmrId id = 0;
  std::map<std::string, LmrId> fields;  // By name.
  std::string sampleFile;               // Empty for a class without sample pages.
  Form form;                            // What that file shows.
};

struct Installation {
  const VlxEnvironment& environment;
  LmrDatabase& database;                       // Logged in.
  std::map<std::string, SampleClass> classes;  // By name; filled by AddClasses.
};

// A step may rely on those before it; sample_install.cpp lists them. Data files and settings that
// are there already may have been edited, and stay.
ResultCode WriteDataFiles(Installation& installation);  // All of data/, into the product directory.
ResultCode WriteProfiles(Installation& installation);
ResultCode AddQueues(Installation& installation);
ResultCode AddClasses(Installation& installation);  // With their index fields and sample pages.
ResultCode AddIndexSetups(Installation& installation);
ResultCode AddFullTextSetup(Installation& installation);
ResultCode AddWaitingBatch(Installation& installation);

}  // namespace tarnel::sample
