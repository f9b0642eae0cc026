#include "build/MessageGrammar.h"
#include "config/Config.h"
#include "config/Items.h"

#include <gtest/gtest.h>

namespace {

struct Node {
    int Parent;  // index of the parent node, -1 at the top level
    TMessageRecord Record;
};

// Keeps the tree the grammar builds; node handles are 1-based indexes.
class TreeSink : public IMessageSink {
public:
    std::vector<Node> Nodes;
    MessageNode Add(MessageNode parent, TMessageRecord& record, bool diagnostic) override
    {
        if (diagnostic)
            record.Editor = reinterpret_cast<EditorHandle>(0x5);
        Nodes.push_back({static_cast<int>(reinterpret_cast<intptr_t>(parent)) - 1, record});
        return reinterpret_cast<MessageNode>(static_cast<intptr_t>(Nodes.size()));
    }
};

TKeywords DefaultKeywords()
{
    return {SplitLines(ItemRow(Item::ErrorWords).DefaultText), SplitLines(ItemRow(Item::WarningWords).DefaultText),
            SplitLines(ItemRow(Item::MaybeWords).DefaultText)};
}

}  // namespace

TEST(MessageGrammar, ClassifyOrderAndCase)
{
    TKeywords k{{"ERROR"}, {"WARN", "NONPORTABLE"}, {"POSSIBLY"}};
    EXPECT_EQ(k.Classify("Warnings"), KindWarning);
    EXPECT_EQ(k.Classify("warning in module X"), KindWarning);
    EXPECT_EQ(k.Classify("Error"), KindError);
    EXPECT_EQ(k.Classify("Possibly misleading appearance"), KindMaybe);
    EXPECT_EQ(k.Classify("Nonportable usage"), KindWarning);
    EXPECT_EQ(k.Classify("Note"), std::nullopt);
    EXPECT_EQ(k.Classify("WAR"), std::nullopt);
    TKeywords both{{"W"}, {"WARN"}, {}};
    EXPECT_EQ(both.Classify("WARNING"), KindWarning);  // warnings are looked at first
    TKeywords empty{{""}, {}, {}};
    EXPECT_EQ(empty.Classify("anything"), KindError);
}

// Rows of what ftnchek 3.3 prints with -nonovice -quiet -wrap=999, and what each becomes.
TEST(MessageGrammar, RealAnalyserOutput)
{
    const std::vector<std::string> output = {
        "FTNCHEK Version 3.3 November 2004",
        "File /p/a.f:",
        "      6      & + 1",
        "             ^",
        "\"/p/a.f\", line 6 col 6: Possibly misleading appearance: Continuation follows comment or blank line",
        "\"/p/a.f\", line 4 col 9: Warning: real expr 3.0+1 truncated to intg I",
        "\"/p/a.f\", line 2: Warning in module MAINP: Variables declared but never referenced:",
        "\"/p/a.f\", line 2:     UNUSED declared",
        "\"/p/a.f\", line 7:     Y used; never set",
        "\"/p/a.f\": Nonportable usage: File contains tabs",
        " 8 warnings issued in file /p/a.f",
        "File /p/b.f:",
        "      5       RETURN",
        "\"/p/b.f\", near line 5: Error: missing END statement inserted at end of file",
        " 1 syntax error detected in file /p/b.f",
        "\"/p/b.f\", line 1: Warning: Subprogram SUB varying number of arguments:",
        "\"/p/b.f\", line 1:    Defined in module SUB with 2 arguments",
        "\"/p/a.f\", line 9:    Invoked in module MAINP with 1 argument",
        "Tree of subprogram calls:",
        "MAINP",
        "    SUB",
        "       SUB: subr   ",
        "",
    };
    struct Expected {
        int Parent;
        const char* Text;
        int Line, Column, Kind;
    } expected[] = {
        {-1, "[May be] a.f(6): Continuation follows comment or blank line", 6, 6, KindMaybe},
        {-1, "[Warning] a.f(4): real expr 3.0+1 truncated to intg I", 4, 9, KindWarning},
        {-1, "[Warning] a.f(2): Variables declared but never referenced:", 2, 0, KindWarning},
        {2, "UNUSED declared", 2, 0, KindDetail},
        {2, "Y used; never set", 7, 0, KindDetail},
        {-1, "[Warning] a.f(): Nonportable usage: File contains tabs", -1, 0, KindWarning},
        {-1, "[Error] b.f(5): missing END statement inserted at end of file", 5, 0, KindError},
        {-1, "[Warning] b.f(1): Subprogram SUB varying number of arguments:", 1, 0, KindWarning},
        {7, "Defined in module SUB with 2 arguments", 1, 0, KindDetail},
        {7, "Invoked in module MAINP with 1 argument", 9, 0, KindDetail},
        {7, "SUB", 9, 0, KindDetail},  // a list line takes the line before it
    };
    const TKeywords keywords = DefaultKeywords();
    TreeSink sink;
    TMessageGrammar grammar(keywords, sink);
    for (const auto& line : output)
        ASSERT_TRUE(grammar.ParseLine(line)) << line;
    ASSERT_EQ(sink.Nodes.size(), std::size(expected));
    for (size_t i = 0; i < sink.Nodes.size(); ++i) {
        const auto& n = sink.Nodes[i];
        EXPECT_EQ(n.Parent, expected[i].Parent) << i;
        EXPECT_EQ(n.Record.Text, expected[i].Text) << i;
        EXPECT_EQ(n.Record.Line, expected[i].Line) << i;
        EXPECT_EQ(n.Record.Column, expected[i].Column) << i;
        EXPECT_EQ(n.Record.Kind, expected[i].Kind) << i;
        EXPECT_EQ(n.Record.Editor, reinterpret_cast<EditorHandle>(0x5)) << i;
    }
    EXPECT_EQ(grammar.Errors(), 1);
    EXPECT_EQ(grammar.Hits(), 5);
}

TEST(MessageGrammar, FormsOfTheLineGrammar)
{
    struct Row {
        const char* line;
        const char* text;  // nullptr: the line is skipped
        int parent, lineNo, column, kind;
    } rows[] = {
        {"\"prog.f\", line 12 col 7: Warning: X unset", "[Warning] prog.f(12): X unset", -1, 12, 7, KindWarning},
        {"\"prog.f\", line 12 col 7: Error: X unset", "[Error] prog.f(12): X unset", -1, 12, 7, KindError},
        {"\"prog.f\", line 12 col 7: Remark: X unset", "[] prog.f(12): X unset", -1, 12, 7, KindUnclassified},
        {"\"prog.f\", line 12:   more text", "more text", 2, 12, 0, KindDetail},
        {"\"prog.f\", line 12: (a detail)", "(a detail)", 2, 12, 0, KindDetail},
        {"\"prog.f\", line 13:  sub text", "(13): sub text", 2, 13, 0, KindSubMessage},
        {"\"prog.f\", line 14:   under the sub", "under the sub", 5, 14, 0, KindDetail},
        {"\"prog.f\": Warning: no line", "[Warning] prog.f(): Warning: no line", -1, -1, 0, KindWarning},
        {"    A B", "A", 7, -1, 0, KindWarning},
        {nullptr, "B", 7, -1, 0, KindWarning},
        {"     five blanks", nullptr, 0, 0, 0, 0},
        {"    7 digit", nullptr, 0, 0, 0, 0},
        {"   three", nullptr, 0, 0, 0, 0},
        {"\"unterminated, line 3: Warning: x", nullptr, 0, 0, 0, 0},
        {"\"f.f\" no digits here", nullptr, 0, 0, 0, 0},
        {"\"f.f\", line 3", nullptr, 0, 0, 0, 0},
        {"\"f.f\", line 3 col 4 no colon", nullptr, 0, 0, 0, 0},
        {"\"f.f\", line 3: Warning without second colon", nullptr, 0, 0, 0, 0},
        {"plain text line", nullptr, 0, 0, 0, 0},
    };
    const TKeywords keywords = DefaultKeywords();
    TreeSink sink;
    TMessageGrammar grammar(keywords, sink);
    std::vector<const Row*> added;
    for (const auto& r : rows) {
        if (r.line) {
            ASSERT_TRUE(grammar.ParseLine(r.line)) << r.line;
        }
        if (r.text)
            added.push_back(&r);
    }
    ASSERT_EQ(sink.Nodes.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(sink.Nodes[i].Record.Text, added[i]->text) << i;
        EXPECT_EQ(sink.Nodes[i].Parent, added[i]->parent) << i;
        EXPECT_EQ(sink.Nodes[i].Record.Line, added[i]->lineNo) << i;
        EXPECT_EQ(sink.Nodes[i].Record.Column, added[i]->column) << i;
        EXPECT_EQ(sink.Nodes[i].Record.Kind, added[i]->kind) << i;
    }
    EXPECT_EQ(grammar.Errors(), 1);
    EXPECT_EQ(grammar.Hits(), 2);
}

TEST(MessageGrammar, GarbageIsSkippedOrRefusedNeverCrashes)
{
    const TKeywords keywords = DefaultKeywords();
    TreeSink sink;
    TMessageGrammar grammar(keywords, sink);
    // Numbers that are not whole 32-bit numbers are refused.
    EXPECT_FALSE(grammar.ParseLine("\"f.f\", line 3 col 4x: Warning: y"));
    EXPECT_FALSE(grammar.ParseLine("\"f.f\", line 99999999999: Warning: y"));
    // Binary bytes, unterminated quotes and very long lines are taken or skipped.
    EXPECT_TRUE(grammar.ParseLine(std::string("\"\0\xff\", line 1: Error: \x01\x02", 24)));
    EXPECT_TRUE(grammar.ParseLine("\"" + std::string(100000, 'q')));
    const std::string longText(5000, 'z');
    EXPECT_TRUE(grammar.ParseLine("\"f.f\", line 2: Warning: " + longText));
    ASSERT_FALSE(sink.Nodes.empty());
    EXPECT_EQ(sink.Nodes.back().Record.Text, "[Warning] f.f(2): " + longText.substr(0, 998));
}
