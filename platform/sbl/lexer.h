// Splits Basic source into tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::sbl {

inline constexpr char kEndOfText = '\x1A';  // Ctrl-Z

// The characters that end a name with its type: "i%", "name$".
inline constexpr std::string_view kTypeSuffixes = "$%&!#@";

// The numbers are those of the object file.
enum class TokenKind : uint8_t {
  kWord = 1,       // a name or keyword, with its type suffix
  kNumber = 2,     //
  kString = 3,     // without its quotes; a doubled quote stands once
  kSymbol = 4,     // an operator or punctuation, also the ":" between statements
  kEndOfLine = 5,  // of a line together with its continuations
};

struct Token {
  TokenKind kind;
  int line;
  std::string text;

  // Whether this is that keyword, in any case, or that symbol.
  bool Is(std::string_view spelling) const;
  bool operator==(const Token&) const = default;
};

struct Diagnostic {
  int line;
  std::string message;
};

// Drops comments and empty lines; the last token ends a line. Lines end with CR LF, LF or CR, and
// the text at a Ctrl-Z. A string that is still open at the end of its line is added to `errors`.
std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors);

}  // namespace tarnel::sbl
