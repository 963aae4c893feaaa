#include "platform/sbl/structure.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/os/text.h"

namespace tarnel::sbl {
namespace {

using Tokens = std::span<const Token>;

struct BlockKind {
  std::string_view opener;
  std::string_view closer;
};

constexpr BlockKind kSub{"Sub", "End Sub"};
constexpr BlockKind kFunction{"Function", "End Function"};
constexpr BlockKind kIf{"If", "End If"};
constexpr BlockKind kFor{"For", "Next"};
constexpr BlockKind kDo{"Do", "Loop"};
constexpr BlockKind kWhile{"While", "Wend"};
constexpr BlockKind kSelect{"Select Case", "End Select"};

constexpr std::array<std::string_view, 4> kModifiers = {"Static", "Public", "Private", "Global"};

// Whether a statement starts with `phrase`, of one word or two.
bool StartsWith(Tokens statement, std::string_view phrase) {
  const size_t blank = phrase.find(' ');
  if (statement.empty() || !statement.front().Is(phrase.substr(0, blank))) return false;
  return blank == std::string_view::npos ||
         (statement.size() > 1 && statement[1].Is(phrase.substr(blank + 1)));
}

bool Contains(Tokens tokens, std::string_view spelling) {
  return std::ranges::any_of(tokens, [&](const Token& token) { return token.Is(spelling); });
}

// A member of a Type may bear the name of a keyword: "Next As Long".
bool DeclaresMember(Tokens statement) { return StartsWith(statement.subspan(1), "As"); }

// "i%" and "i" are one variable.
std::string_view BareName(const Token& token) {
  return std::string_view(token.text).substr(0, token.text.find_first_of(kTypeSuffixes));
}

class Checker {
 public:
  explicit Checker(std::vector<Diagnostic>& errors) : errors_(errors) {}

  // `line` lacks its end-of-line token.
  void CheckLine(Tokens line) {
    if (!line.empty() && line.front().kind == TokenKind::kNumber) line = line.subspan(1);
    inLineIf_ = false;
    while (!line.empty()) {
      const Tokens statement = line.first(StatementLength(line));
      line = line.subspan(statement.size());
      CheckParentheses(statement);
      CheckStatement(statement, /*endsLine=*/line.empty());
    }
  }

  void Finish() { AbandonAbove(0); }

 private:
  struct Block {
    const BlockKind* kind;
    int line;
    std::string_view counter = {};    // of a For
    std::string_view strayNext = {};  // of a For: the counter of the loop that its own Next closed
    bool hasElse = false;             // of an If
    bool excused = false;             // a mistake inside it was reported, and it is not again
  };

  // A statement ends with ":" or "Then", or before the "Else" of a one-line If. "Else" is one of
  // its own.
  size_t StatementLength(Tokens line) const {
    if (line.front().Is("Else")) return 1;
    size_t length = 0;
    for (const Token& token : line) {
      if (inLineIf_ && token.Is("Else")) break;
      ++length;
      // No statement starts with a number: that ":" is part of a time, as in #10:30#.
      const bool inTime = length < line.size() && line[length].kind == TokenKind::kNumber;
      if ((token.Is(":") && !inTime) || token.Is("Then")) break;
    }
    return length;
  }

  void CheckParentheses(Tokens statement) {
    std::vector<int> openLines;
    for (const Token& token : statement) {
      if (token.Is("(")) openLines.push_back(token.line);
      if (!token.Is(")")) continue;
      if (openLines.empty()) return Report(token.line, "')' without '('");
      openLines.pop_back();
    }
    if (!openLines.empty()) Report(openLines.back(), "'(' without ')'");
  }

  void CheckStatement(Tokens statement, bool endsLine) {
    const auto isModifier = [&](std::string_view word) { return StartsWith(statement, word); };
    while (std::ranges::any_of(kModifiers, isModifier)) statement = statement.subspan(1);
    if (statement.empty() || DeclaresMember(statement)) return;
    const int line = statement.front().line;
    const auto starts = [&](std::string_view phrase) { return StartsWith(statement, phrase); };

    if (starts("If")) return OpenIf(statement, endsLine);
    if (starts("ElseIf") || (starts("Else") && !inLineIf_)) return ContinueIf(statement.front());
    if (starts("EndIf")) return Close(kIf, line);
    if (starts("Next")) return CloseFor(statement);
    if (starts("Case")) {
      Reach(kSelect, "Case", line);
      return;
    }
    for (const BlockKind* kind : {&kSub, &kFunction, &kIf, &kFor, &kDo, &kWhile, &kSelect}) {
      if (starts(kind->opener)) return Open(*kind, statement);
      if (starts(kind->closer)) return Close(*kind, line);
    }
  }

  void Open(const BlockKind& kind, Tokens statement) {
    if (&kind == &kSub || &kind == &kFunction) AbandonAbove(0);  // procedures do not nest
    Block block{&kind, statement.front().line};
    if (&kind == &kFor) {
      const size_t counter = StartsWith(statement, "For Each") ? 2 : 1;
      if (counter < statement.size()) block.counter = BareName(statement[counter]);
    }
    open_.push_back(block);
  }

  void OpenIf(Tokens statement, bool endsLine) {
    const bool hasThen = statement.back().Is("Then");
    if (hasThen ? !endsLine : Contains(statement, "GoTo")) {
      inLineIf_ = true;
      return;
    }
    if (!hasThen) Report(statement.front().line, "If without Then");
    Open(kIf, statement);
  }

  void ContinueIf(const Token& keyword) {
    const std::string name = keyword.Is("Else") ? "Else" : "ElseIf";
    if (!Reach(kIf, name, keyword.line)) return;
    if (open_.back().hasElse) Report(keyword.line, name + " after Else");
    open_.back().hasElse |= keyword.Is("Else");
  }

  // "Next j, i" closes two loops.
  void CloseFor(Tokens statement) {
    const int line = statement.front().line;
    bool named = false;
    for (size_t i = 1; i < statement.size(); ++i) {
      if (statement[i].kind != TokenKind::kWord || (i > 1 && !statement[i - 1].Is(","))) continue;
      named = true;
      const std::string_view counter = BareName(statement[i]);
      const auto counts = [&](const Block& block) {
        return os::EqualsNoCase(block.counter, counter) ||
               os::EqualsNoCase(block.strayNext, counter);
      };
      if (Block* outer = EnclosingFor(counts)) {
        CloseEarly(*outer, "Next " + statement[i].text, line);
      } else if (ReachWhere(counts)) {
        open_.pop_back();
      } else if (Reach(kFor, "Next", line)) {
        Mismatch("Next " + statement[i].text, line);
      }
    }
    if (!named) Close(kFor, line);
  }

  // The For that `counts` names when it is not the innermost For but encloses that one.
  Block* EnclosingFor(const auto& counts) {
    const auto isFor = [](const Block& block) { return block.kind == &kFor; };
    const auto inner = std::find_if(open_.rbegin(), open_.rend(), isFor);
    if (inner == open_.rend() || counts(*inner)) return nullptr;
    const auto outer = std::find_if(inner + 1, open_.rend(), counts);
    return outer == open_.rend() ? nullptr : &*outer;
  }

  // A Next that names an outer loop stands where the inner loop's Next belongs: most often the two
  // were swapped, or the inner one is missing. It closes the inner loop, and the one mistake is
  // reported once, where it was made: the inner loop's Next may still follow, and closes the outer
  // one, which is not reported again for want of a Next.
  void CloseEarly(Block& outer, const std::string& closer, int line) {
    outer.excused = true;
    Reach(kFor, "Next", line);
    outer.strayNext = open_.back().counter;
    Mismatch(closer, line);
  }

  void Close(const BlockKind& kind, int line) {
    const BlockKind* const twin = &kind == &kSub        ? &kFunction
                                  : &kind == &kFunction ? &kSub
                                                        : nullptr;
    if (ReachWhere([&](const Block& block) { return block.kind == twin; })) {
      Mismatch(std::string(kind.closer), line);
    } else if (Reach(kind, kind.closer, line)) {
      open_.pop_back();
    }
  }

  // Closes the innermost block with a statement that was meant for it but names another.
  void Mismatch(const std::string& closer, int line) {
    const Block& block = open_.back();
    Report(line, closer + " does not match the " + std::string(block.kind->opener) + " of line " +
                     std::to_string(block.line));
    open_.pop_back();
  }

  // Makes the innermost block of `kind` the current one, or reports that `keyword` has none.
  bool Reach(const BlockKind& kind, std::string_view keyword, int line) {
    if (ReachWhere([&](const Block& block) { return block.kind == &kind; })) return true;
    Report(line, std::string(keyword) + " without " + std::string(kind.opener));
    return false;
  }

  bool ReachWhere(const auto& wanted) {
    const auto found = std::find_if(open_.rbegin(), open_.rend(), wanted);
    if (found == open_.rend()) return false;
    AbandonAbove(static_cast<size_t>(open_.rend() - found));
    return true;
  }

  void AbandonAbove(size_t depth) {
    for (; open_.size() > depth; open_.pop_back()) {
      const Block& block = open_.back();
      if (block.excused) continue;
      Report(block.line,
             std::string(block.kind->opener) + " without " + std::string(block.kind->closer));
    }
  }

  void Report(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  std::vector<Diagnostic>& errors_;
  std::vector<Block> open_;
  bool inLineIf_ = false;  // the rest of the line belongs to an If that needs no End If
};

}  // namespace

void CheckStructure(Tokens tokens, std::vector<Diagnostic>& errors) {
  Checker checker(errors);
  while (!tokens.empty()) {
    const auto end = std::ranges::find(tokens, TokenKind::kEndOfLine, &Token::kind);
    checker.CheckLine({tokens.begin(), end});
    tokens = {end == tokens.end() ? end : end + 1, tokens.end()};
  }
  checker.Finish();
}

}  // namespace tarnel::sbl
