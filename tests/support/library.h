// A library for tests of the release controls and of the program that uses them.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/sandbox.h"

namespace tarnel::test {

// FRNROOT while it lives, with the client for network servers. Declare it after the TempRoot.
class Library {
 public:
  static constexpr std::string_view kFile = "C:\\FRN\\LIBRARY.TXT";

  // The user ADMIN of MAIN and SPARE has the password "secret".
  Library() {
    const std::string user =
        "user Admin $5$rounds=1000$saltsalt$eKLZU9t9OoPWrqOQsoTIKG0aYkZ5rGOoOQhiIvoSWX2\n";
    PutFile("C:\\FRN\\DLL\\FRNNLIIA.DLL", "");
    PutFile(kFile, "server 1 MAIN\n" + user + R"(user LOCKED *
class 10 Invoice
key 1 One
key 2 Two
key 3 Three
key 4 Four
key 5 Five
key 6 Six
key 7 Seven, the last
class 20 Binder; 100%, old
key 8 Year, fiscal; %2C
key 9 Shelf
workflow 31 Approval
workflow 32 Audit
workbasket 41 Inbox
server 1 SPARE
)" + user + "server 2 MAINFRAME\n");
  }

  // Changes the first `text` in the description.
  static void Replace(std::string_view text, std::string_view replacement) {
    std::string content = GetFile(kFile);
    PutFile(kFile, content.replace(content.find(text), text.size(), replacement));
  }

 private:
  ScopedEnvironment root_{"FRNROOT", "C:\\FRN"};
};

}  // namespace tarnel::test
