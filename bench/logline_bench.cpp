// A run of logline against a shell that appends the same line.

#include <spawn.h>
#include <sys/wait.h>

#include "bench/ratio.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree.h"

namespace tarnel::bench {
namespace {

// `arguments` must start with a path, since posix_spawn does not search PATH. An iteration lasts
// from the spawn to the exit of the child, and any status but 0 counts as a failure.
Body Runs(std::vector<std::string> arguments) {
  return [arguments = std::move(arguments)](benchmark::State& state) mutable {
    // The element beyond the arguments stays null and ends the list.
    std::vector<char*> argv(arguments.size() + 1);
    for (size_t i = 0; i < arguments.size(); ++i) argv[i] = arguments[i].data();
    while (state.KeepRunning()) {
      pid_t pid = 0;
      int status = 0;
      if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
          ::waitpid(pid, &status, 0) != pid || status != 0) {
        state.SkipWithError("the program failed");
      }
    }
  };
}

}  // namespace
}  // namespace tarnel::bench

int main() {
  using namespace tarnel;
  const test::TempRoot root;
  const std::string log = root.path() + "/log.txt";
  // The shell sees the word after its script as $0, so the path needs no escaping.
  return bench::MeasureRatios({{"logline / sh -c 'echo text >> file'", 1.5,
                                bench::Runs({test::BuildPath("bin/logline"), log, "n", "text"}),
                                bench::Runs({"/bin/sh", "-c", "echo text >> \"$0\"", log})}});
}
