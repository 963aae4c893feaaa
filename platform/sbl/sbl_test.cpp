/*
 * Tests the compiler through its public calls on files in a sandbox, and the lexer directly. The
 * fixture holds one live instance and turns what the callback hears into "line: message" texts,
 * which the tests compare with what they expect. Besides the messages, the tests check the bytes
 * of the target and that failures leave it alone.
 */
#include "platform/sbl/sbl.h"

#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/text.h"
#include "platform/sbl/lexer.h"
#include "tests/support/sandbox.h"

namespace tarnel::sbl {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kSource = "C:\\TARNEL\\A.SBL";
constexpr const char* kTarget = "C:\\TARNEL\\A.SBX";

class SblTest : public test::SandboxTest {
 protected:
  SblTest() { EXPECT_EQ(CreateInstance(instance), Status::kOk); }
  // The result is ignored because a test may have released the instance itself.
  ~SblTest() override { ReleaseInstance(instance); }

  Status CompileFile() {
    // The list is static and would otherwise still hold the errors of the previous compilation.
    errors.clear();
    return Compile(instance, kSource, kTarget, Record);
  }

  Status CompileText(std::string_view text) {
    test::PutFile(kSource, text);
    return CompileFile();
  }

  static int16_t Record(uint32_t, int16_t line, const char* script, const char* message) {
    EXPECT_STREQ(script, kSource);
    errors.push_back(os::Format("%d: %s", line, message));
    return 0;
  }

  Instance instance = 0;
  // Static because ErrorProc is a plain function pointer and carries no object through which
  // Record could reach the fixture.
  static inline std::vector<std::string> errors;
};

TEST_F(SblTest, AcceptsEveryBlockAndWhatOnlyLooksLikeOne) {
  // Much of this script is there to mislead: type members named Next and Function, a parenthesis
  // inside a string, "Exit For" and "cursor.Next", which close nothing, a bare "End", and a time
  // whose colons must not split the statement inside its parentheses. "Next j, i" has to close two
  // loops, and the number before While must be skipped for the loop to be seen.
  EXPECT_EQ(CompileText(R"sbl(
Declare Function Lookup Lib "x" (a As Integer) As Long
Type Link
  Next As Long
  Function As String * 8
End Type
Rem If this ( were code " it would fail
Static Function Total(n%) As Long  ' so would ( this
  On Error Resume Next
  Open "a""(.txt" For Input As #1
  For i% = 1 To n: For j = 1 To 2
    If i = j Then Exit For Else sum = sum + (i * _
        (j + 1))
    If i > 9 Then For k = 1 To 2: sum = k: Next k
    If i > 99 GoTo Done
    If Hour(#10:30:00 PM#) > n Then Close #1: Exit For
  Next j, i
  do while sum > 0
    If sum = 1 Then  ' a block
      Exit Do
    ElseIf sum = 2 _
        Then
      If n Then End
    Else
      cursor.Next
    EndIf
  LOOP
Done:
10 While n: n = n - 1: Wend
  Select Case n
    Case 1, Is > &H1F: Print "End Select"
    Case Else
  End Select
End Function
Sub Main : End Sub)sbl"),
            Status::kOk);
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(SblTest, ReportsEachFaultOnceAtItsLine) {
  const struct {
    std::string source;
    std::vector<std::string> errors;
  } cases[] = {
      {"a = 1\r\n\r\nPrint Len(\"abc)\r\n", {"3: Unterminated string"}},
      {"a = 1\rb = \"x\"\"\r", {"2: Unterminated string"}},
      {"a = 1 + _\n(2 * _\n3\nb = 2)", {"2: '(' without ')'", "4: ')' without '('"}},
      {"a = (1 : b = 2)", {"1: '(' without ')'"}},
      {"Sub A\nSub B\nEnd Sub", {"1: Sub without End Sub"}},
      {"\nFunction F\nx = 1", {"2: Function without End Function"}},
      {"Sub A\nEnd Function", {"2: End Function does not match the Sub of line 1"}},
      {"Sub A\nIf x Then\nDo\nEnd Sub", {"2: If without End If", "3: Do without Loop"}},
      {"If x Then y = 1\nEnd If", {"2: End If without If"}},
      {"If x Then y = 1\nElse", {"2: Else without If"}},
      {"If x\nEnd If", {"1: If without Then"}},
      {"If x Then\nElse\nElseIf y Then\nEnd If", {"3: ElseIf after Else"}},
      {"For i = 1 To 2\nNext j", {"2: Next j does not match the For of line 1"}},
      {"For i = 1 To 2\nFor j = 1 To 2\nNext i", {"3: Next i does not match the For of line 2"}},
      {"Sub A\nFor i = 1 To 2\nFor j% = 1 To 2\nx = i\nNext i\nNext J\nEnd Sub",
       {"5: Next i does not match the For of line 3"}},
      {"For i = 1 To 2\nFor j = 1 To 2\nFor k = 1 To 2\nNext i\nNext j\nNext k",
       {"4: Next i does not match the For of line 3"}},
      {"For i = 1 To 2\nFor j = 1 To 2\nDo\nNext i\nNext j",
       {"3: Do without Loop", "4: Next i does not match the For of line 2"}},
      {"Next\nLoop\nWend", {"1: Next without For", "2: Loop without Do", "3: Wend without While"}},
      {"While x\nDo\nWend\nLoop", {"2: Do without Loop", "4: Loop without Do"}},
      {"Case 1\nSelect Case x",
       {"1: Case without Select Case", "2: Select Case without End Select"}},
      {std::string(40000, '\n') + "Wend", {"32767: Wend without While"}},
      {"MZ\0\"\n\"\n"s, {"0: The script is not a text file"}},
  };
  // The file with a NUL would also have an open string on each of its two lines; the single
  // message at 0 shows that it never reaches the lexer. Its "s" suffix keeps the bytes after the
  // NUL.
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(os::Trim(source));
    EXPECT_EQ(CompileText(source), Status::kScriptError);
    // Comparing whole lists also catches repeated messages and a wrong order.
    EXPECT_EQ(errors, expected);
    EXPECT_FALSE(os::Exists(kTarget));
  }
}

TEST(LexerTest, SplitsWordsNumbersStringsAndSymbols) {
  std::vector<Diagnostic> errors;
  std::vector<std::string> texts;
  // "&Height" stops being hexadecimal at "i", so its "&" stands alone, while "&HFF" is one number.
  // The mark at the start and the text after Ctrl-Z leave no token, and the final "5 " is the end
  // of line, which has no text.
  for (const Token& token :
       Tokenize("\xEF\xBB\xBFn$=\"a\"\"b\"&Height<>&HFF+1.5E-3#\x1Ajunk", errors)) {
    texts.push_back(os::Format("%d %s", static_cast<int>(token.kind), token.text.c_str()));
  }
  EXPECT_THAT(texts, ElementsAre("1 n$", "4 =", "3 a\"b", "4 &", "1 Height", "4 <>", "2 &HFF",
                                 "4 +", "2 1.5E-3#", "5 "));
}

TEST_F(SblTest, WritesTheTokenStream) {
  ASSERT_EQ(CompileText("' comment\nBeep 12"), Status::kOk);
  EXPECT_EQ(test::GetFile(kTarget),
            "TSBX\1\0\3\0\0\0"
            "\1\2\0\0\0\4\0\0\0Beep"
            "\2\2\0\0\0\2\0\0\0"
            "12"
            "\5\2\0\0\0\0\0\0\0"s);
}

TEST_F(SblTest, AnyFailureLeavesTheOldTarget) {
  test::PutFile(kTarget, "old");
  // Must come before the first CompileText, which creates the source that is missing here.
  EXPECT_EQ(CompileFile(), Status::kCannotRead);
  EXPECT_THAT(errors, ElementsAre(StartsWith("0: The script cannot be read")));
  EXPECT_EQ(CompileText("Wend"), Status::kScriptError);
  {
    // The script is valid, so that compilation gets as far as the write, which fails until the end
    // of this block.
    const test::ScopedFault full(os::Operation::kWrite, "A.SBX", os::Error::kDiskFull);
    EXPECT_EQ(CompileText("Beep"), Status::kCannotWrite);
    EXPECT_THAT(errors, ElementsAre(StartsWith("0: The compiled script cannot be written")));
  }
  EXPECT_EQ(ReleaseInstance(instance), Status::kOk);
  EXPECT_EQ(CompileText("Beep"), Status::kNoSuchInstance);
  // One check at the end covers all four failures, since nothing in between puts the old text
  // back.
  EXPECT_EQ(test::GetFile(kTarget), "old");
}

}  // namespace
}  // namespace tarnel::sbl
