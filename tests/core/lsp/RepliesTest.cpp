// What the editor takes from the server's replies: only well-formed parts, places inside the project, texts
// of a sane length; and the document changes it sends.
#include "lsp/Fortls.h"
#include "lsp/LspReplies.h"
#include "lsp/LspTextChange.h"
#include "lsp/LspUris.h"
#include "lsp/Outline.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

const std::string Root = "/work/project/";

json Location(const std::string& uri, int line, int character)
{
    return {{"uri", uri}, {"range", {{"start", {{"line", line}, {"character", character}}}, {"end", {{"line", line}, {"character", character + 3}}}}}};
}

TEST(LspReplies, PlacesKeepOnlyWellFormedLocationsInsideTheProject)
{
    const std::string inside = lsp::FileUri(Root + "a.f90");
    const json link = {{"targetUri", lsp::FileUri(Root + "b.f")},
                       {"targetSelectionRange", {{"start", {{"line", 4}, {"character", 6}}}, {"end", {{"line", 4}, {"character", 9}}}}}};
    const json result = json::array({
        Location(inside, 3, 2),
        Location(lsp::FileUri("/etc/passwd"), 0, 0),                   // outside the project
        Location(lsp::FileUri(Root + "../elsewhere/x.f90"), 1, 1),     // out by ..
        Location("http://example.org" + Root + "a.f90", 1, 1),         // not a file URI
        {{"uri", inside}, {"range", {{"start", {{"line", -1}, {"character", 0}}}}}},  // negative line
        {{"uri", inside}, {"range", "nonsense"}},
        {{"uri", 42}},
        "a string",
        link,
    });
    const auto places = lsp::PlacesOf(result, Root);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Path, Root + "a.f90");
    EXPECT_EQ(places[0].Line, 3);
    EXPECT_EQ(places[0].Character, 2);
    EXPECT_EQ(places[1].Path, Root + "b.f");
    EXPECT_EQ(places[1].Line, 4);
    EXPECT_EQ(lsp::PlacesOf(Location(inside, 7, 0), Root).size(), 1u) << "a single Location";
    for (const json& nothing : {json(), json(5), json("x"), json::object()})
        EXPECT_TRUE(lsp::PlacesOf(nothing, Root).empty()) << nothing;
    json many = json::array();
    for (int i = 0; i < 100; ++i)
        many.push_back(Location(inside, i, 0));
    EXPECT_EQ(lsp::PlacesOf(many, Root, 10).size(), 10u);
}

TEST(LspReplies, HoverTextsOfEveryShapeBecomePlainText)
{
    const struct {
        json result;
        std::string text;
    } cases[] = {
        {{{"contents", json::array({{{"language", "fortran90"}, {"value", "SUBROUTINE s(a)\n REAL a"}}})}}, "SUBROUTINE s(a)\n REAL a"},
        {{{"contents", {{"kind", "markdown"}, {"value", "```fortran\nREAL :: x\n```"}}}}, "REAL :: x"},
        {{{"contents", "plain\twith a tab"}}, "plain with a tab"},
        {{{"contents", json::array({"one", 7, {{"value", "two"}}})}}, "one\ntwo"},
        {{{"contents", 12}}, ""},
        {json(), ""},
        {{{"contents", std::string("bell\x07") + "\x1b[31m"}}, "bell  [31m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lsp::HoverTextOf(c.result), c.text) << c.result;
    const std::string huge(100000, 'x');
    EXPECT_LE(lsp::HoverTextOf({{"contents", huge}}).size(), 8000u);
}

TEST(LspReplies, CompletionsTakeLabelsAndPlainInsertTexts)
{
    const json list = {{"isIncomplete", false},
                       {"items", json::array({
                                     {{"label", "scale_area"}, {"insertText", "scale_area"}, {"detail", "SUBROUTINE"}},
                                     {{"label", "twice"}, {"insertText", "twice(${1:v})$0"}, {"insertTextFormat", 2}},
                                     {{"label", "edit"}, {"textEdit", {{"newText", "edited"}}}},
                                     {{"label", 3}},
                                     {{"detail", "no label"}},
                                 })}};
    const auto items = lsp::CompletionsOf(list);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Insert, "scale_area");
    EXPECT_EQ(items[0].Detail, "SUBROUTINE");
    EXPECT_EQ(items[1].Insert, "twice") << "a snippet goes in as its label";
    EXPECT_EQ(items[2].Insert, "edited");
    EXPECT_EQ(lsp::CompletionsOf(list["items"]).size(), 3u) << "a bare array";
    json flood = json::array();
    for (int i = 0; i < 5000; ++i)
        flood.push_back({{"label", "n" + std::to_string(i)}});
    EXPECT_EQ(lsp::CompletionsOf(flood).size(), 500u);
}

TEST(LspReplies, SignatureMarksTheActiveParameter)
{
    const json help = {{"signatures", json::array({{{"label", "scale_area(radius, area)"},
                                                     {"parameters", json::array({{{"label", "radius"}}, {{"label", "area"}}})}}})},
                       {"activeParameter", 1}};
    auto signature = lsp::SignatureOf(help);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->Label.substr(size_t(signature->ActiveStart), size_t(signature->ActiveEnd - signature->ActiveStart)), "area");
    json offsets = help;
    offsets["signatures"][0]["parameters"][1]["label"] = json::array({11, 17});
    offsets["activeParameter"] = 0;
    offsets["signatures"][0]["activeParameter"] = 1;
    signature = lsp::SignatureOf(offsets);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->ActiveStart, 11);
    json wild = help;
    wild["activeParameter"] = 99;
    wild["activeSignature"] = -4;
    signature = lsp::SignatureOf(wild);
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->ActiveStart, -1);
    wild["signatures"][0]["parameters"][0]["label"] = json::array({5, 900});
    wild["activeParameter"] = 0;
    EXPECT_EQ(lsp::SignatureOf(wild)->ActiveStart, -1) << "offsets past the label";
    EXPECT_FALSE(lsp::SignatureOf({{"signatures", json::array()}}));
    EXPECT_FALSE(lsp::SignatureOf(json()));
}

TEST(LspReplies, FlatSymbolsNestByTheirRangesAndTheOutlineAddsCommonBlocks)
{
    const auto symbol = [](const char* name, int kind, int line, int end) {
        const json range = {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", end}, {"character", 0}}}};
        return json{{"name", name}, {"kind", kind}, {"location", {{"uri", "file:///x.f"}, {"range", range}}}};
    };
    // As fortls answers: a program and a subroutine with the kinds of a module and a function.
    const json flat = json::array({symbol("shapes", 2, 1, 6), symbol("r", 13, 2, 2), symbol("helper", 12, 8, 11),
                                   symbol("point", 5, 9, 10), {{"name", "broken"}}});
    const std::string text = "C comment COMMON /NOT/ X\n"
                             "      PROGRAM SHAPES\n"
                             "      REAL R\n"
                             "      COMMON /STATE/ R, /MORE/ A\n"
                             "   10 common /lab/ b\n"
                             "      END\n"
                             "\n"
                             "\n"
                             "      SUBROUTINE HELPER\n"
                             "      TYPE POINT\n"
                             "      END TYPE\n"
                             "      END\n";
    const auto outline = lsp::OutlineOf(lsp::SymbolsOf(flat), text, true);
    std::vector<std::string> seen;
    for (const auto& s : outline)
        seen.push_back(s.Name + ":" + std::to_string(int(s.Kind)) + ":" + std::to_string(s.Depth));
    using K = lsp::ESymbolKind;
    const auto entry = [](const char* name, K kind, int depth) {
        return std::string(name) + ":" + std::to_string(int(kind)) + ":" + std::to_string(depth);
    };
    EXPECT_EQ(seen, (std::vector<std::string>{entry("shapes", K::Program, 0), entry("state", K::Common, 1),
                                              entry("more", K::Common, 1), entry("lab", K::Common, 1),
                                              entry("helper", K::Subroutine, 0), entry("point", K::Type, 1)}));
    EXPECT_EQ(outline[size_t(lsp::OutlineEntryAt(outline, 3))].Name, "state");
    EXPECT_EQ(outline[size_t(lsp::OutlineEntryAt(outline, 5))].Name, "shapes");
    EXPECT_EQ(lsp::OutlineEntryAt(outline, 7), -1);

    const auto free = lsp::CommonBlocksIn("program p\n  common /a/ x ! common /b/ y\n  commonx = 1\nend\n", false);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].Name, "a");
    EXPECT_TRUE(lsp::SymbolsOf(json("x")).empty());
}

TEST(LspReplies, DiagnosticsAreKeptForProjectFilesOnly)
{
    const json params = {{"uri", lsp::FileUri(Root + "a.f90")},
                         {"diagnostics", json::array({
                                             {{"range", {{"start", {{"line", 3}, {"character", 2}}}, {"end", {{"line", 3}, {"character", 8}}}}},
                                              {"severity", 1}, {"message", "Variable \"a\" declared twice"}},
                                             {{"range", {{"start", {{"line", 5}, {"character", 0}}}}}, {"severity", 9}, {"message", "odd severity"}},
                                             {{"range", {{"start", {{"line", 1}, {"character", 0}}}}}, {"message", ""}},
                                             {{"message", "no range"}},
                                         })}};
    const auto report = lsp::DiagnosticsOf(params, Root);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Path, Root + "a.f90");
    ASSERT_EQ(report->Diagnostics.size(), 2u);
    EXPECT_EQ(report->Diagnostics[0].EndCharacter, 8);
    EXPECT_EQ(report->Diagnostics[1].Severity, lsp::ESeverity::Error);
    EXPECT_EQ(report->Diagnostics[1].EndLine, 5) << "a missing end is the start";
    json outside = params;
    outside["uri"] = lsp::FileUri("/etc/passwd");
    EXPECT_FALSE(lsp::DiagnosticsOf(outside, Root));
    EXPECT_FALSE(lsp::DiagnosticsOf({{"uri", lsp::FileUri(Root + "a.f90")}, {"diagnostics", "x"}}, Root));
}

TEST(LspTextChange, TheChangedStretchIsOneRangeInUtf16Columns)
{
    const struct {
        std::string before, after;
        int startLine, startCharacter, endLine, endCharacter;
        std::string text;
    } cases[] = {
        {"abc\ndef\n", "abc\ndXef\n", 1, 1, 1, 1, "X"},
        {"abc\ndef\n", "abc\n", 1, 0, 2, 0, ""},
        {"", "new", 0, 0, 0, 0, "new"},
        {"same", "same", 0, 4, 0, 4, ""},
        {"é = 1\n", "é = 2\n", 0, 4, 0, 5, "2"},                                   // 2-byte letter: one unit
        {"\xF0\x9F\x98\x80x\n", "\xF0\x9F\x98\x80y\n", 0, 2, 0, 3, "y"},           // beyond the plane: two
        {"\xC3\xA9", "\xC3\xA8", 0, 0, 0, 1, "\xC3\xA8"},                           // never half a character
        {"a\r\nb", "a\nb", 0, 1, 1, 0, "\n"},                                       // nor half a line end
    };
    for (const auto& c : cases) {
        const json change = lsp::RangeChange(c.before, c.after);
        const json& range = change["range"];
        EXPECT_EQ(range["start"]["line"], c.startLine) << c.before << " -> " << c.after;
        EXPECT_EQ(range["start"]["character"], c.startCharacter) << c.before << " -> " << c.after;
        EXPECT_EQ(range["end"]["line"], c.endLine) << c.before << " -> " << c.after;
        EXPECT_EQ(range["end"]["character"], c.endCharacter) << c.before << " -> " << c.after;
        EXPECT_EQ(change["text"], c.text) << c.before << " -> " << c.after;
    }
    EXPECT_EQ(lsp::OffsetOfCharacter("\xF0\x9F\x98\x80x", 2), 4u);
    EXPECT_EQ(lsp::OffsetOfCharacter("ab", 99), 2u);
}

TEST(FortlsSettings, IncludeFoldersComeFromTheCompilerOptions)
{
    EXPECT_EQ(lsp::IncludeFoldersOf("-O2 -Iinc -I /abs/dir -I\"with blank\" -Wall -I", "/p/"),
              (std::vector<std::string>{"/p", "/p/inc", "/abs/dir", "/p/with blank"}));
    EXPECT_EQ(lsp::IncludeFoldersOf("", "/p/"), (std::vector<std::string>{"/p"}));
}

}  // namespace
