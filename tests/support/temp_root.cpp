/*
 * Gives a test a temporary directory as its TARNEL_ROOT and puts the environment back afterwards.
 * TempRoot makes the directory before it sets the variable, and removes it before the variable
 * gets its old value back.
 */
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/path.h"

namespace tarnel::test {
namespace {

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), /*replace=*/1);
  } else {
    ::unsetenv(name.c_str());
  }
}

std::string MakeTempDirectory() {
  // The blank is there to catch whatever cannot bear one in a path.
  std::string path = std::filesystem::temp_directory_path() / "tarnel test-XXXXXX";
  // Replaces the six X in place, so `path` then holds the real name.
  if (!::mkdtemp(path.data())) throw std::system_error(errno, std::generic_category(), path);
  return path;
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(os::Environment(name_.c_str())) {
  SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { SetEnvironment(name_, previous_); }

TempRoot::TempRoot() : path_(MakeTempDirectory()), variable_("TARNEL_ROOT", path_) {}

TempRoot::~TempRoot() {
  std::error_code ignored;
  // With an error code remove_all reports a failure there instead of throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarnel::test
