// A temporary installation, and temporary environment variables and umask.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace tarnel::test {

// Sets the variable, or unsets it, for as long as it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Sets the umask for as long as it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// A new, empty directory that is TARNEL_ROOT while this object lives and is removed with it.
class TempRoot {
 public:
  TempRoot();
  ~TempRoot();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  ScopedEnvironment variable_;
};

}  // namespace tarnel::test
