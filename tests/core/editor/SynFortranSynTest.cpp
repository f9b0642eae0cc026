#include "config/Items.h"
#include "editor/SynFortranSyn.h"
#include "tests/core/editor/TokenText.h"

#include "config/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cctype>
#include <cstring>

#include <string>
#include <vector>

namespace {

// A scanned line as TokenText writes it.
std::string Describe(TSynFortranSyn& syn, const std::string& line, int startRange, int* endRange)
{
    std::vector<TSynFortranSyn::TToken> tokens;
    *endRange = syn.ScanLine(line.data(), line.size(), startRange, tokens);
    return TokenText(tokens, line);
}

struct Row {
    const char* Line;
    int StartRange;
    const char* Tokens;
    int EndRange;
};

const Row kRows[] = {
    // Column 1: only an uppercase C, a '*' or a '#' makes a comment; a later '*' is a symbol.
    {"c note", 2, "I:c|S: |I:note", 2},
    {"C note", 2, "C:C note", 2},
    {"* note", 2, "C:* note", 2},
    {"# note", 2, "C:# note", 2},
    {"x = a * b", 2, "I:x|S: |Y:=|S: |I:a|S: |Y:*|S: |I:b", 2},
    {" C x", 2, "S: |I:C|S: |I:x", 2},
    {"  x = 1 ! note", 2, "S:  |I:x|S: |Y:=|S: |N:1|S: |C:! note", 2},
    // Two-word keywords.
    {"DOUBLE   PRECISION X", 2, "K:DOUBLE   PRECISION|S: |I:X", 2},
    {"double complex z", 2, "K:double complex|S: |I:z", 2},
    {"double x", 2, "I:double|S: |I:x", 2},
    {"doubleprecision", 2, "K:doubleprecision", 2},
    {"double precisionx", 2, "I:double|S: |I:precisionx", 2},
    {"go to 10", 2, "K:go to|S: |N:10", 2},
    {"goto 10", 2, "K:goto|S: |N:10", 2},
    {"go tox", 2, "I:go|S: |I:tox", 2},
    {"block data", 2, "K:block data", 2},
    {"blockdata", 2, "K:blockdata", 2},
    {"block\tdata", 2, "K:block\tdata", 2},
    // Look-behind keywords.
    {"end file 7", 2, "K:end|S: |K:file|S: |N:7", 2},
    {"file = 3", 2, "I:file|S: |Y:=|S: |N:3", 2},
    {"endfile 7", 2, "K:endfile|S: |N:7", 2},
    {"implicit none", 2, "K:implicit|S: |K:none", 2},
    {"x = none", 2, "I:x|S: |Y:=|S: |I:none", 2},
    {"assign 100 to k", 2, "K:assign|S: |N:100|S: |K:to|S: |I:k", 2},
    {"assign100 to k", 2, "I:assign100|S: |I:to|S: |I:k", 2},
    {"xassign 10 to k", 2, "I:xassign|S: |N:10|S: |K:to|S: |I:k", 2},
    {"to", 2, "I:to", 2},
    // Dots: operators, symbols and numbers.
    {"if (a .and. b)", 2, "K:if|S: |Y:(|I:a|S: |K:.and.|S: |I:b|Y:)", 2},
    {"a . and . b", 2, "I:a|S: |K:. and .|S: |I:b", 2},
    {"a.b", 2, "I:a|Y:.|I:b", 2},
    {"x.ge.y.LT.z", 2, "I:x|K:.ge.|I:y|K:.LT.|I:z", 2},
    {".TRUE..neqv..false.", 2, "K:.TRUE.|K:.neqv.|K:.false.", 2},
    {".and x", 2, "Y:.|I:and|S: |I:x", 2},
    // Numbers.
    {"1.5e-3", 2, "N:1.5e-3", 2},
    {"1.5d+10", 2, "N:1.5d+10", 2},
    {"1ex", 2, "N:1|I:ex", 2},
    {"1.eq.2", 2, "N:1|K:.eq.|N:2", 2},
    {".5", 2, "N:.5", 2},
    {"1e5e6", 2, "N:1e5|I:e6", 2},
    {"1.2.3", 2, "N:1.2|N:.3", 2},
    {"3-4", 2, "N:3|Y:-|N:4", 2},
    {"2e+", 2, "N:2e|Y:+", 2},
    // Strings and the range carried between lines.
    {"'it''s'", 2, "T:'it''s'", 2},
    {"'open", 2, "T:'open", 2},
    {"\"dq \\\" in\" x", 2, "T:\"dq \\\" in\"|S: |I:x", 2},
    {"'cont\\", 2, "T:'cont\\", 0},
    {"\"cont\\", 2, "T:\"cont\\", 1},
    {"ued' x", 0, "T:ued'|S: |I:x", 2},
    {"it\"s\" y", 0, "T:it\"s\" y", 2},
    {"ued\" x", 1, "T:ued\"|S: |I:x", 2},
    {"still\\", 0, "T:still\\", 0},
    {"", 0, "T:", 2},
    // Keywords ignore case; only the 71 table words are keywords.
    {"STUCTURE", 2, "K:STUCTURE", 2},
    {"Structure", 2, "K:Structure", 2},
    {"module", 2, "I:module", 2},
    {"Do10 i", 2, "I:Do10|S: |I:i", 2},
    {"end_do", 2, "I:end_do", 2},
    {"SUBROUTINE S", 2, "K:SUBROUTINE|S: |I:S", 2},
    // Symbols, blanks, line ends and other characters.
    {"   \t ", 2, "S:   \t ", 2},
    {"a<<=b<=c<d", 2, "I:a|Y:<<=|I:b|Y:<=|I:c|Y:<|I:d", 2},
    {"a>>=b>=c>>d==e=f", 2, "I:a|Y:>>=|I:b|Y:>=|I:c|Y:>>|I:d|Y:==|I:e|Y:=|I:f", 2},
    {"$x&\xe9", 2, "U:$|I:x|U:&|U:\xe9", 2},
    {"a\r\nb", 2, "I:a|S:\r\n|I:b", 2},
    {"'a\nb' c", 2, "T:'a\nb' c", 2},
};

TEST(SynFortranSyn, ScansTheTableOfLines)
{
    TSynFortranSyn syn;
    for (const Row& row : kRows) {
        int end = -1;
        EXPECT_EQ(Describe(syn, row.Line, row.StartRange, &end), row.Tokens) << "line: " << row.Line;
        EXPECT_EQ(end, row.EndRange) << "line: " << row.Line;
    }
}

TEST(SynFortranSyn, LineProtocolMatchesScanLine)
{
    TSynFortranSyn syn;
    EXPECT_EQ(syn.GetRange(), rsUnknown);
    const char* line = "      CALL F('x', 1.0D0) ! c";
    syn.SetLine(line, 7);
    std::string joined;
    int tokens = 0;
    while (!syn.GetEol()) {
        EXPECT_EQ(syn.GetTokenPos(), static_cast<int>(joined.size()));
        joined += syn.GetToken();
        ++tokens;
        ASSERT_NE(syn.GetTokenAttribute(), nullptr);
        syn.Next();
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(syn.GetTokenKind(), tkNull);
    EXPECT_EQ(syn.GetTokenAttribute(), nullptr);
    EXPECT_EQ(syn.GetLineNumber(), 7);
    syn.Next();  // Null stays put
    EXPECT_TRUE(syn.GetEol());
    std::vector<TSynFortranSyn::TToken> list;
    syn.ScanLine(line, std::strlen(line), rsUnknown, list);
    EXPECT_EQ(static_cast<int>(list.size()), tokens);
    syn.SetRange(rsQuote);
    syn.ResetRange();
    EXPECT_EQ(syn.GetRange(), rsUnknown);
}

TEST(SynFortranSyn, AScanThatStopsEarlyWritesOnlyBeforeItsStopAndResumesToTheFullRange)
{
    TSynFortranSyn syn;
    // A string opened before the stop and continued by a backslash at the end of a long line, so that
    // the token runs far past the stop; and a line of short tokens.
    const std::string longString = "      S = 'x" + std::string(100000, 'y') + "\\";
    std::string shortTokens = "      X = ";
    while (shortTokens.size() < 100000)
        shortTokens += "A+";
    for (const std::string& line : {longString, shortTokens}) {
        std::vector<TSynFortranSyn::TToken> tokens;
        const int fullRange = syn.ScanLine(line.data(), line.size(), rsUnknown, tokens);
        const size_t stopAt = 5000;
        std::string kinds(line.size(), '#');
        const auto scan = syn.ScanLineKinds(line.data(), line.size(), rsUnknown, kinds.data(), stopAt);
        EXPECT_FALSE(scan.Complete);
        EXPECT_LE(scan.ResumeAt, stopAt);
        EXPECT_EQ(kinds.find('#'), stopAt);
        EXPECT_EQ(kinds.substr(stopAt), std::string(line.size() - stopAt, '#'));
        EXPECT_EQ(syn.ScanLineRange(line.data(), line.size(), rsUnknown, scan.ResumeAt), fullRange);
        // The kinds before the stop are those of the whole scan.
        for (const auto& t : tokens) {
            if (size_t(t.Start) >= stopAt)
                break;
            EXPECT_EQ(kinds[size_t(t.Start)], char(t.Kind)) << t.Start;
        }
    }
    EXPECT_EQ(syn.ScanLineRange(longString.data(), longString.size(), rsUnknown), int(rsApostrophe));
}

// Scanned where it lies, a line is read up to the line end after it instead of a NUL of its own: the
// kinds and the range it ends with must be those of a copy, whatever follows (the text of the next line,
// a CR LF, the NUL after the last line), also where a token looks at what comes after it.
TEST(SynFortranSyn, ALineScannedInPlaceGetsTheKindsOfACopy)
{
    TSynFortranSyn syn;
    const std::string lines[] = {"",  "      GO TO", "      END FILE", "      ASSIGN 10 TO", "      IMPLICIT NONE",
                                 "      X = 1.E", "      S = 'open", "      S = 'cont\\", "      X = 1.5D+",
                                 "      A = B .", "* comment", "      X = A .AND", "      Y = 12", "C",
                                 std::string("      A = B\0 'rest", 19)};
    const std::string after[] = {"\n      CALL X", "\r\n9", std::string("\0", 1), "\rTO"};
    for (const std::string& line : lines)
        for (int start : {int(rsUnknown), int(rsApostrophe), int(rsQuote)})
            for (const std::string& next : after) {
                std::string copy(line.size(), '#'), inPlace(line.size(), '#');
                const auto a = syn.ScanLineKinds(line.data(), line.size(), start, copy.data());
                const std::string buffer = line + next;
                const auto b = syn.ScanLineKinds(buffer.data(), line.size(), start, inPlace.data(), SIZE_MAX, 0, 0, true);
                EXPECT_EQ(inPlace, copy) << line << " from range " << start;
                EXPECT_EQ(b.EndRange, a.EndRange) << line << " from range " << start;
                EXPECT_EQ(copy.find('#'), std::string::npos) << "unstyled bytes in " << line;
            }
    // An empty line ends a continued string; a backslash at the end continues one.
    std::string none;
    EXPECT_EQ(syn.ScanLineKinds("\n", 0, rsApostrophe, none.data(), SIZE_MAX, 0, 0, true).EndRange, int(rsUnknown));
    std::string kinds(lines[7].size(), '#');
    const std::string continued = lines[7] + "\n";
    EXPECT_EQ(syn.ScanLineKinds(continued.data(), lines[7].size(), rsUnknown, kinds.data(), SIZE_MAX, 0, 0, true).EndRange,
              int(rsApostrophe));
}

TEST(SynFortranSyn, AttributesNamesAndCharacters)
{
    TSynFortranSyn syn;
    EXPECT_EQ(syn.KeyAttri.Name(), "Reserved Word");
    EXPECT_EQ(syn.CommentAttri.Style(), fsItalic);
    EXPECT_EQ(syn.KeyAttri.Style(), fsBold);
    EXPECT_EQ(syn.AttributeOfKind(tkUnknown), &syn.IdentifierAttri);
    EXPECT_EQ(syn.GetDefaultAttribute(SYN_ATTR_WHITESPACE), &syn.SpaceAttri);
    EXPECT_EQ(syn.GetDefaultAttribute(SYN_ATTR_STRING), &syn.StringAttri);
    EXPECT_EQ(syn.GetDefaultAttribute(6), nullptr);
    EXPECT_STREQ(TSynFortranSyn::GetLanguageName(), "Fortran");
    EXPECT_EQ(syn.DefaultFilter, "Fortran Files (*.for)|*.for");
    for (int c : std::initializer_list<int>{'0', '9', 'A', 'Z', '_', 'a', 'z', 192, 214, 216, 246, 248, 255})
        EXPECT_TRUE(TSynFortranSyn::IsWordChar(static_cast<unsigned char>(c))) << c;
    for (int c : std::initializer_list<int>{0, ' ', '.', '$', 127, 191, 215, 247})
        EXPECT_FALSE(TSynFortranSyn::IsWordChar(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(std::string(TSynFortranSyn::WordCharacters()).size(), 10u + 26 + 1 + 26 + 62);
}

TEST(SynFortranSyn, AttributesLoadFromTheStoreAndNotify)
{
    TSynFortranSyn syn;
    int changes = 0;
    int id = syn.AddChangeListener([&] { ++changes; });
    syn.LoadAttributes();  // no store: the table defaults
    EXPECT_EQ(syn.CommentAttri.Foreground(), 0xC0C0C0);
    EXPECT_EQ(syn.CommentAttri.Style(), fsItalic);
    EXPECT_EQ(syn.KeyAttri.Foreground(), 0xFF0000);
    EXPECT_EQ(syn.IdentifierAttri.Foreground(), clNone);
    EXPECT_GT(changes, 0);

    std::string ini = std::string(getenv("TMPDIR")) + "/attr.ini";
    {
        TIniConfig store(ini);
        store.WriteValue(Item::HighlightKey, SettingValue(std::string("$00FFFFFF,$00000080,0,1,1,0")));
        syn.LoadAttributes(store);
        EXPECT_EQ(syn.KeyAttri.Background(), 0xFFFFFF);
        EXPECT_EQ(syn.KeyAttri.Foreground(), 0x80);
        EXPECT_EQ(syn.KeyAttri.Style(), fsItalic | fsUnderline);
        changes = 0;
        syn.KeyAttri.SetForeground(0x123456);
        EXPECT_EQ(changes, 1);
        syn.RemoveChangeListener(id);
        syn.KeyAttri.SetForeground(0x654321);
        EXPECT_EQ(changes, 1);
        syn.KeyAttri.SetForeground(0x123456);
        syn.SaveAttributes(store);
        EXPECT_EQ(store.ValueString(Item::HighlightKey), "$00FFFFFF,$00123456,0,1,1,0");
        EXPECT_EQ(store.ValueString(Item::HighlightComment), ",$00C0C0C0,0,1,0,0");
    }
}

}  // namespace

namespace {

// The keyword table as slot number and words; every word is a keyword in any case, and only these are.
const std::pair<int, const char*> kKeywordSlots[] = {
    {15, "if"}, {19, "do"}, {23, "end"}, {26, "data"}, {28, "call"}, {28, "case"}, {28, "read"}, {30, "map"},
    {36, "real"}, {38, "endif"}, {41, "else"}, {42, "enddo"}, {47, "then"}, {47, "save"}, {48, "cycle"},
    {50, "open"}, {52, "byte"}, {54, "close"}, {55, "endfile"}, {56, "elseif"}, {57, "while"}, {57, "goto"},
    {58, "exit"}, {59, "logical"}, {61, "value"}, {61, "backspace"}, {62, "pause"}, {63, "record"},
    {64, "select"}, {66, "type"}, {68, "include"}, {69, "allocate"}, {69, "default"}, {69, "assign"},
    {69, "blockdata"}, {70, "stop"}, {73, "union"}, {73, "common"}, {73, "format"}, {73, "rewind"},
    {75, "write"}, {76, "dowhile"}, {77, "character"}, {77, "print"}, {78, "integer"}, {78, "deallocate"},
    {81, "interface"}, {82, "entry"}, {84, "allocatable"}, {87, "endselect"}, {88, "program"}, {88, "complex"},
    {91, "implicit"}, {92, "selectcase"}, {93, "inquire"}, {93, "namelist"}, {96, "return"}, {97, "parameter"},
    {97, "casedefault"}, {99, "external"}, {101, "continue"}, {102, "function"}, {102, "dimension"},
    {114, "equivalence"}, {115, "intrinsic"}, {127, "stucture"}, {139, "implicitnone"}, {144, "subroutine"},
    {145, "structure"}, {147, "doublecomplex"}, {167, "doubleprecision"},
};

TEST(SynFortranSyn, KeywordTable)
{
    ASSERT_EQ(std::size(kKeywordSlots), 71u);
    TSynFortranSyn syn;
    for (auto [slot, word] : kKeywordSlots) {
        int sum = 0;
        for (const char* p = word; *p; ++p)
            sum += *p - 'a' + 1;
        EXPECT_EQ(sum, slot) << word;
        std::string upper = word;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Indented, so that no column-1 rule applies.
        for (const std::string& w : {std::string(word), upper}) {
            std::vector<TSynFortranSyn::TToken> tokens;
            const std::string line = " " + w;
            syn.ScanLine(line.data(), line.size(), rsUnknown, tokens);
            ASSERT_EQ(tokens.size(), 2u) << w;
            EXPECT_EQ(tokens[1], (TSynFortranSyn::TToken{tkKey, 1, static_cast<int>(w.size())})) << w;
        }
    }
    // Same hash slot or same letters, but not a keyword.
    for (const char* word : {"fi", "od", "ned", "double", "precision", "block", "go", "to", "file", "none",
                             "module", "use", "contains", "if1", "ifx", "structures"}) {
        std::vector<TSynFortranSyn::TToken> tokens;
        const std::string line = std::string(" ") + word;
        syn.ScanLine(line.data(), line.size(), rsUnknown, tokens);
        ASSERT_EQ(tokens.size(), 2u) << word;
        EXPECT_EQ(tokens[1].Kind, tkIdentifier) << word;
    }
}

}  // namespace
