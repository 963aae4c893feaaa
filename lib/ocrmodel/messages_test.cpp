/*
 * Holds the sample message file against the headers of the source tree. One test collects the
 * declared codes and engine statuses with regular expressions and expects a text for them; the
 * other checks the length of the texts and which of them carry an insert. Both go through
 * ReadMessageFile, which checks the layout and order of the file while it parses it. The headers
 * are read as text, so a declaration counts only when it is written the way the patterns expect.
 */
#include "lib/ocrmodel/messages.h"

#include <filesystem>
#include <map>
#include <regex>

#include "lib/lmr/lmrdb.h"
#include "platform/os/text.h"
#include "tests/support/sandbox.h"
#include "tests/support/tree.h"

namespace tarnel {
namespace {

constexpr size_t kLongestLookUp = 80;

std::map<ResultCode, std::string> ReadMessageFile() {
  const std::string content = test::GetFile(test::SourcePath("sample/data/vlxmsg.txt"));
  std::vector<std::string_view> lines = os::Split(content, '\n');
  // The newline that ends the file leaves an empty last piece, and above it stands the closing
  // line with the dollar sign. Both go, so that what remains is one code to a line.
  EXPECT_EQ(lines.back(), "");
  lines.pop_back();
  EXPECT_THAT(std::string(lines.back()), testing::MatchesRegex("\\$,.+\r"));
  lines.pop_back();

  std::map<ResultCode, std::string> texts;
  for (const std::string_view line : lines) {
    EXPECT_THAT(std::string(line), testing::MatchesRegex("0x[0-9a-f]{8},.+[.?]\r"));
    // The digits start after "0x": a line that begins with 0x0000002a gives 42.
    const ResultCode code = os::ParseNumber<ResultCode>(line.substr(2, 8), 16).value_or(0);
    // The map is sorted, so its last key is the highest code so far. The strict comparison also
    // reports a duplicate.
    EXPECT_TRUE(texts.empty() || texts.rbegin()->first < code) << "out of order: " << line;
    texts[code] = os::Trim(line.substr(line.find(',') + 1));
  }
  return texts;
}

// The first group of every match in the headers below the folders.
std::vector<std::string> DeclaredValues(std::initializer_list<std::string_view> folders,
                                        const std::regex& pattern) {
  std::vector<std::string> values;
  for (const std::string_view folder : folders) {
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(test::SourcePath(folder))) {
      if (file.path().extension() != ".h") continue;
      const std::string source = test::GetFile(file.path().string());
      for (std::sregex_iterator match(source.begin(), source.end(), pattern), end; match != end;
           ++match) {
        values.push_back((*match)[1]);
      }
    }
  }
  EXPECT_FALSE(values.empty());
  return values;
}

// Whether a code's text is looked up in the message file. The release setup keeps codes of a
// facility of its own, with their texts beside them.
bool IsLookedUp(ResultCode code) {
  const Facility facility = FacilityOf(code);
  return facility == Facility::kDatabase || facility == Facility::kUtility ||
         facility == Facility::kApplication;
}

TEST(MessageFileTest, HasATextForEveryDeclaredCodeAndEngineStatus) {
  const auto texts = ReadMessageFile();
  for (const std::string& declared :
       DeclaredValues({"lib", "apps", "platform", "filters"},
                      std::regex(R"(\n(?:inline )?constexpr ResultCode \w+ = 0x(\w+);)"))) {
    const auto code = static_cast<ResultCode>(std::stoul(declared, nullptr, 16));
    if (IsLookedUp(code)) {
      EXPECT_TRUE(texts.contains(code)) << "0x" << declared;
    }
  }
  // The pattern wants a first digit of 1 to 9, so a status of 0 needs no text.
  for (const std::string& status :
       DeclaredValues({"platform/rdm"}, std::regex(R"(constexpr RdmStatus \w+ = (-?[1-9]\d*);)"))) {
    EXPECT_TRUE(texts.contains(LmrFoldStatus(static_cast<RdmStatus>(std::stoi(status))))) << status;
  }
}

TEST(MessageFileTest, TextsAreNotCutAndTakeTheInsertsThatCallersPass) {
  std::vector<ResultCode> withInsert;
  for (const auto& [code, text] : ReadMessageFile()) {
    EXPECT_LE(text.size(), kLongestLookUp) << text;
    if (text.find("%s") != std::string::npos) withInsert.push_back(code);
  }
  EXPECT_THAT(withInsert,
              testing::UnorderedElementsAre(kMsgManyBatches, kMsgBatchesBlockChange, kErrLoadSetup,
                                            kErrUnknownMode, kErrClassName));
}

}  // namespace
}  // namespace tarnel
