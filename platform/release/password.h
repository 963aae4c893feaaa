// The password hashes of the library description: which of them a logon may check, and the check.
#pragma once

#include <string>
#include <string_view>

namespace tarnel::release {

// Whether checking a password against `hash` takes a few seconds at most. A method that names its
// cost in the hash (rounds, a cost factor, a memory size) must name one that can be read and lies
// within what the usual tools make at their most:
//
//   SHA-crypt ($5$, $6$)                 rounds at most 10,000,000
//   bcrypt ($2a$, $2b$, $2x$, $2y$)      cost at most 14
//   yescrypt ($y$, $gy$), scrypt ($7$)   at most 1 GiB: N * r * p * (t + 1) <= 2^23, no ROM
//   SHA-1 crypt ($sha1$)                 rounds at most 5,000,000
//   Sun MD5 ($md5,rounds=)               rounds at most 2,000,000
//
// Any other hash is left to crypt(3), which takes each of the others in a fixed time, BSDi's (_)
// at its most in a few seconds, and refuses what it does not know at once.
bool HashIsUsable(std::string_view hash);

// Takes the same time wherever the two hashes differ. For a usable hash only.
bool PasswordMatches(const std::string& password, const std::string& hash);

}  // namespace tarnel::release
