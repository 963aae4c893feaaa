/*
 * Replaces the clock, the message boxes and the results of file operations for a test, and reads
 * and writes files under the emulated drive paths. The error log functions build on each other:
 * ErrorLogTexts cuts down the lines of ErrorLogLines, which finds its files with FindFiles.
 */
#include "tests/support/sandbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/wildcard.h"

namespace tarnel::test {

// Returns without waiting. The totals are updated first, so onSleep already sees this sleep in
// them.
void FakeClock::Sleep(os::Milliseconds duration) {
  slept += duration;
  ++sleeps;
  if (onSleep) onSleep();
}

BoxRecorder::BoxRecorder() {
  previous_ = os::SetMessageBoxHandler([this](const os::MessageBox& box) {
    shown.push_back(box);
    // A box with only an OK button is recorded but uses up none of the prepared answers.
    if (box.buttons == os::BoxButtons::kOk) return os::BoxAnswer::kOk;
    if (answers_.empty()) {
      ADD_FAILURE() << "Unexpected question: " << box.text;
      return os::BoxAnswer::kCancel;
    }
    const os::BoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

BoxRecorder::~BoxRecorder() {
  EXPECT_TRUE(answers_.empty()) << "An expected question was never asked";
  // The handler holds a pointer to this object, so it has to be replaced before the object is
  // gone. Nested recorders must end in reverse order.
  os::SetMessageBoxHandler(std::move(previous_));
}

std::vector<std::string> BoxRecorder::TakeTexts() {
  std::vector<std::string> texts;
  // The exchange leaves the list empty, so each box is returned by one call only.
  for (os::MessageBox& box : std::exchange(shown, {})) texts.push_back(std::move(box.text));
  return texts;
}

ScopedFault::ScopedFault(os::Operation operation, std::string pathPart, os::Error error)
    : ScopedFault([=, part = std::move(pathPart)](os::Operation asked, std::string_view path) {
        // The part may stand anywhere in the path, and an empty one matches every path.
        const bool hit = asked == operation && path.find(part) != std::string_view::npos;
        return hit ? error : os::Error::kNone;
      }) {}

void PutFile(std::string_view path, std::string_view content) {
  const std::filesystem::path native = os::NativePath(path);
  std::filesystem::create_directories(native.parent_path());
  // The flush brings out write errors while the stream's state can still be tested.
  ASSERT_TRUE(std::ofstream(native, std::ios::binary) << content << std::flush) << native;
}

std::string PathOfSize(size_t bytes, std::string_view name, std::string_view letter) {
  const std::string drive = "C:\\";
  // The 1 is the backslash before the name. For 20 bytes, the name "A.TXT" and the letter "ab",
  // the folder gets 11 bytes: five whole letters and one "x". The size must leave room for a
  // folder, and the letter must not be empty, or the loop wouldn't end.
  const size_t length = bytes - drive.size() - 1 - name.size();
  std::string folder;
  while (folder.size() + letter.size() <= length) folder += letter;
  folder.resize(length, 'x');
  return drive + folder + "\\" + std::string(name);
}

std::string GetFile(std::string_view path) {
  std::ostringstream content;
  // A missing file gives an empty string, just as an empty one does.
  content << std::ifstream(os::NativePath(path), std::ios::binary).rdbuf();
  return content.str();
}

std::vector<std::string> FindFiles(std::string_view pattern, uint16_t attributes) {
  std::vector<std::string> names;
  EXPECT_EQ(os::FindFiles(pattern, attributes, names), os::Error::kNone) << pattern;
  return names;
}

std::vector<std::string> ErrorLogLines(std::string_view directory) {
  std::vector<std::string> lines;
  for (const std::string& name : FindFiles(os::JoinPath(directory, "err_*.txt"))) {
    const std::string content = GetFile(os::JoinPath(directory, name));
    for (const std::string_view line : os::SplitLines(content)) lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> ErrorLogTexts(std::string_view directory) {
  constexpr int kFieldsBeforeText = 11;
  std::vector<std::string> texts = ErrorLogLines(directory);
  for (std::string& text : texts) {
    // Each pass drops one field with its comma, so commas within the text itself survive. Once no
    // comma is left, find gives npos, the sum wraps to 0 and nothing more is erased.
    for (int field = 0; field < kFieldsBeforeText; ++field) text.erase(0, text.find(',') + 1);
  }
  return texts;
}

SandboxTest::SandboxTest() {
  EXPECT_EQ(os::MakeDirectories(os::kWindowsDirectory), os::Error::kNone);
  EXPECT_EQ(os::MakeDirectories(kProductDirectory), os::Error::kNone);
}

}  // namespace tarnel::test
