/*
 * Runs a table of command lines through ParseCommandLine, comparing the resulting options and the
 * texts of the boxes shown on the way.
 */
#include "apps/lockview/options.h"

#include "tests/support/sandbox.h"

namespace tarnel::lockview {
namespace {

TEST(OptionsTest, TakesNamesAndTheTypeAndShowsWhatItCannot) {
  // Members left out keep the defaults of Options. In the last case each of three dashes starts an
  // option, so three boxes show what follows each dash, the last one empty.
  const struct {
    std::string line;
    Options options;
    std::vector<std::string> boxes;
  } cases[] = {
      {"", {}},
      {"-a  second -uAnn extra", {"Ann", "second"}},
      {"-A -U", {}},
      {"-U " + std::string(60, 'n'), {std::string(47, 'n')}},
      {"-MB", {.commType = kRdmCommB}},
      {"-mb -mg", {.commType = kRdmCommG}},
      {"-MG -MB", {.commType = kRdmCommG}},
      {"-MS -MI", {.commType = kRdmCommI}},
      {"-A east-ms", {.lockMgrName = "east-ms", .commType = kRdmCommS}},
      {"-Mx -U Ann", {"Ann"}, {"x -U Ann"}},
      {"--help -", {}, {"-help -", "help -", ""}},
  };
  for (const auto& [line, options, texts] : cases) {
    SCOPED_TRACE(line);
    test::BoxRecorder boxes;
    // One answer for each expected box; the parser ignores which button it was.
    for (size_t i = 0; i < texts.size(); ++i) boxes.Answer(os::BoxAnswer::kRetry);
    EXPECT_EQ(ParseCommandLine(line), options);
    for (const os::MessageBox& box : boxes.shown) EXPECT_EQ(box.caption, "Invalid Argument");
    EXPECT_EQ(boxes.TakeTexts(), texts);
  }
}

}  // namespace
}  // namespace tarnel::lockview
