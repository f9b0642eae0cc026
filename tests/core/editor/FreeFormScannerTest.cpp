#include "editor/FreeFormScanner.h"
#include "tests/core/editor/TokenText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scanned line as TokenText writes it, blanks left out; the tokens must tile the line.
std::string Describe(const TFreeFormScanner& scannerIn, const std::string& line, int startRange, int* endRange)
{
    TFreeFormScanner scanner(scannerIn.Preprocessed());
    std::vector<TFreeFormScanner::TToken> tokens;
    *endRange = scanner.ScanLine(line.data(), line.size(), startRange, tokens);
    int previousEnd = 0;
    for (const auto& t : tokens) {
        EXPECT_EQ(t.Start, previousEnd) << "tokens must tile the line: " << line;
        EXPECT_GT(t.Length, 0) << line;
        previousEnd = t.Start + t.Length;
    }
    EXPECT_EQ(previousEnd, int(line.size())) << line;
    return TokenText(tokens, line, false);
}

struct Row {
    const char* Line;
    int StartRange;
    const char* Tokens;
    int EndRange;
};

const Row kRows[] = {
    // Keywords where a statement can hold them, names elsewhere.
    {"module geometry", frStatementStart, "K:module|I:geometry", frStatementStart},
    {"integer :: if, do, end", frStatementStart, "K:integer|Y:::|I:if|Y:,|I:do|Y:,|I:end", frStatementStart},
    {"if = 1; do(2) = 3", frStatementStart, "I:if|Y:=|N:1|Y:;|I:do|Y:(|N:2|Y:)|Y:=|N:3", frStatementStart},
    {"x = end + module", frStatementStart, "I:x|Y:=|I:end|Y:+|I:module", frStatementStart},
    {"type%x = 2", frStatementStart, "I:type|Y:%|I:x|Y:=|N:2", frStatementStart},
    {"if (a == b) call s(x)", frStatementStart, "K:if|Y:(|I:a|Y:==|I:b|Y:)|K:call|I:s|Y:(|I:x|Y:)",
     frStatementStart},
    {"if (ok) then", frStatementStart, "K:if|Y:(|I:ok|Y:)|K:then", frStatementStart},
    {"else if (i > 2) then", frStatementStart, "K:else|K:if|Y:(|I:i|Y:>|N:2|Y:)|K:then", frStatementStart},
    {"then = 1", frStatementStart, "I:then|Y:=|N:1", frStatementStart},
    {"end do outer", frStatementStart, "K:end|K:do|I:outer", frStatementStart},
    {"outer: do concurrent (i = 1:n)", frStatementStart,
     "I:outer|Y::|K:do|K:concurrent|Y:(|I:i|Y:=|N:1|Y::|I:n|Y:)", frStatementStart},
    {"select type (s)", frStatementStart, "K:select|K:type|Y:(|I:s|Y:)", frStatementStart},
    {"class is (circle)", frStatementStart, "K:class|K:is|Y:(|I:circle|Y:)", frStatementStart},
    {"case default", frStatementStart, "K:case|K:default", frStatementStart},
    // Declarations: attributes after a comma, INTENT's words, kinds and lengths as names.
    {"real(kind=dp), intent(in out) :: x", frStatementStart,
     "K:real|Y:(|I:kind|Y:=|I:dp|Y:)|Y:,|K:intent|Y:(|K:in|K:out|Y:)|Y:::|I:x", frStatementStart},
    {"character(len=*), allocatable, target :: s(:)", frStatementStart,
     "K:character|Y:(|I:len|Y:=|Y:*|Y:)|Y:,|K:allocatable|Y:,|K:target|Y:::|I:s|Y:(|Y::|Y:)", frStatementStart},
    {"integer :: allocatable, pointer", frStatementStart, "K:integer|Y:::|I:allocatable|Y:,|I:pointer",
     frStatementStart},
    {"type, extends(shape), abstract :: circle", frStatementStart,
     "K:type|Y:,|K:extends|Y:(|I:shape|Y:)|Y:,|K:abstract|Y:::|I:circle", frStatementStart},
    {"type(point), pointer :: p => null()", frStatementStart,
     "K:type|Y:(|I:point|Y:)|Y:,|K:pointer|Y:::|I:p|Y:=>|I:null|Y:(|Y:)", frStatementStart},
    {"pure elemental real(dp) function f(x) result(y)", frStatementStart,
     "K:pure|K:elemental|K:real|Y:(|I:dp|Y:)|K:function|I:f|Y:(|I:x|Y:)|K:result|Y:(|I:y|Y:)", frStatementStart},
    {"module procedure norm", frStatementStart, "K:module|K:procedure|I:norm", frStatementStart},
    {"use, intrinsic :: iso_c_binding, only: c_int", frStatementStart,
     "K:use|Y:,|K:intrinsic|Y:::|I:iso_c_binding|Y:,|K:only|Y::|I:c_int", frStatementStart},
    {"implicit none", frStatementStart, "K:implicit|K:none", frStatementStart},
    {"double precision d", frStatementStart, "K:double|K:precision|I:d", frStatementStart},
    {"interface operator(+)", frStatementStart, "K:interface|K:operator|Y:(|Y:+|Y:)", frStatementStart},
    // Numbers with kinds and exponents, BOZ constants, operators and logical constants.
    {"x = 1.0_dp + 2.5d-3 + 7_int64 + .5e2", frStatementStart,
     "I:x|Y:=|N:1.0_dp|Y:+|N:2.5d-3|Y:+|N:7_int64|Y:+|N:.5e2", frStatementStart},
    {"b = 1.eq.2 .and. .not. .true._lk", frStatementStart, "I:b|Y:=|N:1|K:.eq.|N:2|K:.and.|K:.not.|K:.true._lk",
     frStatementStart},
    {"m = z'FF' + b\"101\"", frStatementStart, "I:m|Y:=|N:z'FF'|Y:+|N:b\"101\"", frStatementStart},
    {"10 format(a)", frStatementStart, "N:10|K:format|Y:(|I:a|Y:)", frStatementStart},
    // Comments anywhere outside strings.
    {"x = 'a ! b' ! note", frStatementStart, "I:x|Y:=|T:'a ! b'|C:! note", frStatementStart},
    {"! only a comment", frContinued, "C:! only a comment", frStatementStart},
    {"s = 'it''s' // \"say \"\"hi\"\"\"", frStatementStart, "I:s|Y:=|T:'it''s'|Y://|T:\"say \"\"hi\"\"\"",
     frStatementStart},
    // Continuation: a statement, a declaration's attributes, a string.
    {"call s(a, &", frStatementStart, "K:call|I:s|Y:(|I:a|Y:,|Y:&", frContinued},
    {"call s(a, & ! more", frStatementStart, "K:call|I:s|Y:(|I:a|Y:,|Y:&|C:! more", frContinued},
    {"  & b)", frContinued, "Y:&|I:b|Y:)", frStatementStart},
    {"do = 1", frContinued, "I:do|Y:=|N:1", frStatementStart},
    {"real, &", frStatementStart, "K:real|Y:,|Y:&", frContinuedAttributes},
    {"  allocatable :: a(:)", frContinuedAttributes, "K:allocatable|Y:::|I:a|Y:(|Y::|Y:)", frStatementStart},
    {"s = 'one &", frStatementStart, "I:s|Y:=|T:'one &", frApostrophe},
    {"    & two' // x", frApostrophe, "Y:&|T: two'|Y://|I:x", frStatementStart},
    {"still open &", frQuote, "T:still open &", frQuote},
    {"end\"", frQuote, "T:end\"", frStatementStart},
    {"s = 'never closed", frStatementStart, "I:s|Y:=|T:'never closed", frStatementStart},
    // A '#' is no directive without the preprocessor, and bytes of no token are unknown.
    {"#ifdef X", frStatementStart, "Y:#|I:ifdef|I:X", frStatementStart},
    {"x\x01\xff", frStatementStart, "I:x|U:\x01|U:\xff", frStatementStart},
};

TEST(FreeFormScanner, TokensAndRangesOfLines)
{
    TFreeFormScanner scanner;
    for (const Row& row : kRows) {
        int end = -1;
        EXPECT_EQ(Describe(scanner, row.Line, row.StartRange, &end), row.Tokens) << row.Line;
        EXPECT_EQ(end, row.EndRange) << row.Line;
    }
}

TEST(FreeFormScanner, PreprocessorLinesOfUpperCaseFiles)
{
    TFreeFormScanner scanner(true);
    int end = -1;
    EXPECT_EQ(Describe(scanner, "#include \"defs.h\"", frStatementStart, &end), "K:#include|T:\"defs.h\"");
    EXPECT_EQ(end, frStatementStart);
    EXPECT_EQ(Describe(scanner, "#define MAX(a, b) \\", frStatementStart, &end),
              "K:#define|I:MAX|Y:(|I:a|Y:,|I:b|Y:)|Y:\\");
    EXPECT_EQ(end, frDirectiveContinued);
    EXPECT_EQ(Describe(scanner, "  ((a) > (b))", frDirectiveContinued, &end), "Y:(|Y:(|I:a|Y:)|Y:>|Y:(|I:b|Y:)|Y:)");
    EXPECT_EQ(end, frStatementStart);
    // Inside a continued string a '#' in column 1 is text.
    EXPECT_EQ(Describe(scanner, "#1'", frApostrophe, &end), "T:#1'");
}

TEST(FreeFormScanner, KindsAndRangesAgreeWithTokens)
{
    // The editor's two calls give what the token list says, also when the scan stops early.
    const std::string line = "if (x .gt. 1.0_dp) call s('a &";
    TFreeFormScanner scanner;
    std::vector<TFreeFormScanner::TToken> tokens;
    const int end = scanner.ScanLine(line.data(), line.size(), frStatementStart, tokens);
    std::string kinds(line.size(), '?');
    const auto scan = scanner.ScanLineKinds(line.data(), line.size(), frStatementStart, kinds.data());
    EXPECT_TRUE(scan.Complete);
    EXPECT_EQ(scan.EndRange, end);
    EXPECT_EQ(end, frApostrophe);
    for (const auto& t : tokens)
        for (int i = t.Start; i < t.Start + t.Length; ++i)
            EXPECT_EQ(kinds[size_t(i)], char(t.Kind)) << i;
    EXPECT_EQ(scanner.ScanLineRange(line.data(), line.size(), frStatementStart), end);

    std::string early(line.size(), '?');
    const auto stopped = scanner.ScanLineKinds(line.data(), line.size(), frStatementStart, early.data(), 12);
    EXPECT_FALSE(stopped.Complete);
    EXPECT_GE(stopped.ResumeAt, 12u);
    EXPECT_EQ(early.substr(0, 12), kinds.substr(0, 12));
    EXPECT_EQ(scanner.ScanLineRange(line.data(), line.size(), frStatementStart, stopped.ResumeAt), end);
}

TEST(FreeFormScanner, HostileLinesEndAndTileTheirText)
{
    // A 1,000-line continuation, a huge line of open parentheses and an embedded NUL.
    TFreeFormScanner scanner;
    int range = frStatementStart;
    std::vector<TFreeFormScanner::TToken> tokens;
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "  & a" + std::to_string(i) + " + &";
        tokens.clear();
        range = scanner.ScanLine(line.data(), line.size(), range, tokens);
        ASSERT_EQ(range, frContinued);
    }
    const std::string deep = "x" + std::string(200000, '(') + " = 1";
    int end = -1;
    Describe(scanner, deep, frStatementStart, &end);
    const std::string nul("x = 1\0 = 2", 10);
    EXPECT_EQ(Describe(scanner, nul.substr(0, 5), frStatementStart, &end), "I:x|Y:=|N:1");
    tokens.clear();
    scanner.ScanLine(nul.data(), nul.size(), frStatementStart, tokens);
    EXPECT_EQ(tokens.back().Start + tokens.back().Length, 5);
    // The kinds of every byte are written: what follows the NUL is Unknown, as in a fixed-form line.
    std::string kinds(nul.size(), '?');
    scanner.ScanLineKinds(nul.data(), nul.size(), frStatementStart, kinds.data());
    EXPECT_EQ(kinds.substr(5), std::string(5, char(tkUnknown)));
}

}  // namespace
