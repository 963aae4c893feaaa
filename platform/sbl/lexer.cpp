/*
 * Turns Basic source into one list of tokens, a physical line at a time. Tokenize cuts off a line
 * and hands it to a LineLexer, which eats it from the front and appends to the token and error
 * lists that all lines share. A continued line therefore runs straight on into the next, and the
 * end-of-line token waits until the last of them.
 */
#include "platform/sbl/lexer.h"

#include <algorithm>

#include "platform/os/text.h"

namespace tarnel::sbl {
namespace {

using os::IsDigit;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\f\v";

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
// Bytes from 0x80 count as letters, so an accented name stays one word. Without the cast a signed
// char would never reach 0x80.
bool IsWordChar(char c) {
  return os::IsLetter(c) || IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads one physical line.
class LineLexer {
 public:
  LineLexer(std::string_view text, int line, std::vector<Token>& tokens,
            std::vector<Diagnostic>& errors)
      : text_(text), line_(line), tokens_(tokens), errors_(errors) {}

  // Answers whether the line is continued on the next.
  bool Run() {
    while (SkipBlanks()) {
      const char c = At(0);
      // "_" is a word character too, so this test must come before the word branch: "1 + _" goes
      // on, while "_x" is a word, and so is an "a_" that ends its line.
      if (c == '_' && EndsHere(1)) return true;
      if (c == '"') {
        ReadString();
      } else if (IsDigit(c) || (c == '.' && IsDigit(At(1)))) {
        Take(TokenKind::kNumber, NumberLength());
      } else if (c == '&' && IsOneOf(At(1), "HhOo") && IsRadixNumber()) {
        Take(TokenKind::kNumber, WordLength(1));
      } else if (IsWordChar(c)) {
        if (IsRemark()) break;
        Take(TokenKind::kWord, WordLength(0));
      } else {
        Take(TokenKind::kSymbol, SymbolLength());
      }
    }
    return false;
  }

 private:
  // Past the end comes NUL, which is in no set used here, so looking ahead needs no length checks
  // and Skip stops there.
  char At(size_t index) const { return index < text_.size() ? text_[index] : '\0'; }

  // Whether nothing but blanks and a comment follows.
  bool EndsHere(size_t from) const {
    const size_t next = text_.find_first_not_of(kBlanks, from);
    return next == std::string_view::npos || text_[next] == '\'';
  }

  bool SkipBlanks() {
    if (EndsHere(0)) return false;
    text_.remove_prefix(text_.find_first_not_of(kBlanks));
    return true;
  }

  void Take(TokenKind kind, size_t length) {
    tokens_.push_back({kind, line_, std::string(text_.substr(0, length))});
    text_.remove_prefix(length);
  }

  size_t Skip(size_t from, bool (*belongs)(char)) const {
    while (belongs(At(from))) ++from;
    return from;
  }

  // The suffix is taken greedily: "a&b" gives "a&" and "b", but "a & b" gives three tokens.
  size_t WithSuffix(size_t length) const {
    return IsOneOf(At(length), kTypeSuffixes) ? length + 1 : length;
  }

  size_t WordLength(size_t from) const { return WithSuffix(Skip(from, IsWordChar)); }

  size_t NumberLength() const {
    size_t length = Skip(0, IsDigit);
    if (At(length) == '.') length = Skip(length + 1, IsDigit);
    if (IsOneOf(At(length), "EeDd")) {
      const size_t digits = IsOneOf(At(length + 1), "+-") ? length + 2 : length + 1;
      // An exponent needs a digit: "1E-3" is one number, but "2Else" is "2" and "Else".
      if (IsDigit(At(digits))) length = Skip(digits, IsDigit);
    }
    return WithSuffix(length);
  }

  // "&H1F" is a number; in "a &Header" the "&" joins two texts.
  bool IsRadixNumber() const {
    const size_t end = Skip(2, [](char c) { return IsDigit(c) || IsOneOf(c, "ABCDEFabcdef"); });
    return end > 2 && !IsWordChar(At(end));
  }

  size_t SymbolLength() const {
    const auto starts = [this](std::string_view pair) { return text_.starts_with(pair); };
    return starts("<>") || starts("<=") || starts(">=") || starts(":=") ? 2 : 1;
  }

  bool IsRemark() const {
    // After a "." the word is a member's name, as in "x.Rem", and the line goes on.
    const bool member = !tokens_.empty() && tokens_.back().Is(".");
    return !member && os::EqualsNoCase(text_.substr(0, Skip(0, IsWordChar)), "Rem");
  }

  void ReadString() {
    std::string value;
    size_t end = 1;
    for (; end < text_.size(); ++end) {
      if (text_[end] == '"') {
        if (At(end + 1) != '"') break;
        // Steps to the second quote of a pair, which is then added as text.
        ++end;
      }
      value += text_[end];
    }
    if (end == text_.size()) errors_.push_back({line_, "Unterminated string"});
    tokens_.push_back({TokenKind::kString, line_, std::move(value)});
    // In an open string `end` is already the size, and removing one more would overrun the view.
    text_.remove_prefix(std::min(end + 1, text_.size()));
  }

  std::string_view text_;  // what is left of the line
  int line_;
  std::vector<Token>& tokens_;
  std::vector<Diagnostic>& errors_;
};

}  // namespace

bool Token::Is(std::string_view spelling) const {
  return kind != TokenKind::kString && os::EqualsNoCase(text, spelling);
}

std::vector<Token> Tokenize(std::string_view source, std::vector<Diagnostic>& errors) {
  // Left in, its bytes would count as word characters and stick to the first word.
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  source = source.substr(0, source.find(kEndOfText));

  std::vector<Token> tokens;
  for (int line = 1; !source.empty(); ++line) {
    const std::string_view text = source.substr(0, source.find_first_of("\r\n"));
    source.remove_prefix(text.size());
    if (source.starts_with('\r')) source.remove_prefix(1);
    if (source.starts_with('\n')) source.remove_prefix(1);

    // A "_" on the last line has nothing to continue, so that line still gets its end-of-line
    // token.
    const bool continued = LineLexer(text, line, tokens, errors).Run() && !source.empty();
    if (!continued && !tokens.empty() && tokens.back().kind != TokenKind::kEndOfLine) {
      tokens.push_back({TokenKind::kEndOfLine, line, {}});
    }
  }
  return tokens;
}

}  // namespace tarnel::sbl
