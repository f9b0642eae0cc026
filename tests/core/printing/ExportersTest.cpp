#include "printing/Exporters.h"
#include "platform/FileSystem.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

std::string ShellOutput(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        out.append(buf, n);
    return out;
}

TEST(TokenWalker, RunsKeepCharactersWholeAndNulsInPlace)
{
    TSynFortranSyn syn;
    // "é€" are bytes the scanner takes one by one as unknown; NUL does not end the line; a string continued
    // by a backslash goes on in the next line.
    static const char raw[] = "      X = 'a\\\nb' \xC3\xA9\xE2\x82\xAC\n      Y\0Z = 1\r\nC end";
    const TSourceText text(std::string(raw, sizeof raw - 1));
    ASSERT_EQ(text.LineCount(), 4u);
    std::vector<std::vector<std::pair<int, std::string>>> lines;
    WalkTokens(&syn, text, 0, text.LineCount(), rsUnknown, [&](size_t, const std::vector<TTokenRun>& runs) {
        auto& l = lines.emplace_back();
        for (const auto& r : runs)
            l.emplace_back(r.Kind, std::string(r.Text));
    });
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].front(), std::make_pair(int(tkString), std::string("b'")));  // carried from line 1
    EXPECT_EQ(lines[1].back(), std::make_pair(int(tkUnknown), std::string("\xC3\xA9\xE2\x82\xAC")));
    std::string whole;
    for (const auto& r : lines[2])
        whole += r.second;
    EXPECT_EQ(whole, std::string("      Y\0Z = 1", 13));
    EXPECT_EQ(lines[3].front().first, tkComment);

    // The string continued by a backslash carries into the next line's walk.
    const int range = WalkTokens(&syn, TSourceText("      X = 'a\\"), 0, 1, rsUnknown, [](size_t, auto&) {});
    EXPECT_EQ(range, rsApostrophe);
}

TEST(TokenWalker, FreeFormTextIsReadByTheFreeFormScanner)
{
    // "C" in column 1 starts a comment only in fixed form; a string continued by '&' goes on in free form.
    TSynFortranSyn syn;
    const TFreeFormScanner freeForm;
    const TSourceText text("C = 'a &\n  & b'\n");
    std::vector<int> firstKinds;
    const int range = WalkTokens(
        &syn, text, 0, text.LineCount(), rsUnknown,
        [&](size_t, const std::vector<TTokenRun>& runs) { firstKinds.push_back(runs.front().Kind); }, &freeForm);
    EXPECT_EQ(firstKinds, (std::vector<int>{tkIdentifier, tkSpace}));
    EXPECT_EQ(range, int(frStatementStart));
    firstKinds.clear();
    WalkTokens(&syn, text, 0, 1, rsUnknown,
               [&](size_t, const std::vector<TTokenRun>& runs) { firstKinds.push_back(runs.front().Kind); });
    EXPECT_EQ(firstKinds, std::vector<int>{tkComment});
}

TEST(Exporters, EscapeTheirMarkup)
{
    struct Row {
        const char* source;
        const char* html;
        const char* rtf;
    } rows[] = {
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d'", "a&b<c>\"d'"},
        {"\\{x}", "\\{x}", "\\\\\\{x\\}"},
        {"\t\xC3\xA9", "\t\xC3\xA9", "\\tab \\'e9"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80", "\\'80\\u-10179?\\u-8704?"},
        {"\x01\x7F", "\xE2\x90\x81\xE2\x90\xA1", "\\u9217?\\u9249?"},
        {"\xE2\x86\x92", "\xE2\x86\x92", "\\u8594?"},
        {"\xFF", "\xEF\xBF\xBD", "\\u-3?"},
    };
    for (const auto& r : rows) {
        std::string html, rtf;
        TSynExporterHTML::AppendEscaped(html, r.source);
        TSynExporterRTF::AppendEscaped(rtf, r.source);
        EXPECT_EQ(html, r.html) << r.source;
        EXPECT_EQ(rtf, r.rtf) << r.source;
    }
}

TEST(Exporters, HtmlIsACompleteDocumentWithTheTokenStyles)
{
    TSynFortranSyn syn;
    syn.KeyAttri.SetForeground(0x00800000);  // navy, as $00BBGGRR
    TSynExporterHTML html;
    html.Highlighter = &syn;
    html.Title = "a<b>.html";
    html.ExportAll(TSourceText("      PROGRAM P\n      PRINT *, 'x<y'\n"));
    const std::string& doc = html.Document();
    EXPECT_EQ(doc.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(doc.find("<title>a&lt;b&gt;.html</title>"), std::string::npos);
    EXPECT_NE(doc.find(".key { color: #000080; font-weight: bold; }"), std::string::npos);
    EXPECT_NE(doc.find("font-family: 'Courier New', monospace; font-size: 13px;"), std::string::npos);
    EXPECT_NE(doc.find("background-color: #FFFFFF"), std::string::npos);
    EXPECT_NE(doc.find("<span class=\"key\">PROGRAM</span>"), std::string::npos);
    EXPECT_NE(doc.find("<span class=\"string\">'x&lt;y'</span>"), std::string::npos);
    EXPECT_NE(doc.find("</pre>\n</body>\n</html>\n"), std::string::npos);

    TSynExporterHTML plain;
    plain.ExportAll(TSourceText("      END"));
    EXPECT_EQ(plain.Document().find("<span"), std::string::npos);
    EXPECT_NE(plain.Document().find("<title>Untitled</title>"), std::string::npos);
}

TEST(Exporters, RtfReadsBackAsTheSource)
{
    TSynFortranSyn syn;
    const std::string source =
        "C     Braces {x} and \\back\\slashes\n"
        "      PROGRAM MAIN\n"
        "      PRINT *, 'caf\xC3\xA9 \xC3\xBC" "ber'   ! note\n"
        "      END";
    TSynExporterRTF rtf;
    rtf.Highlighter = &syn;
    rtf.Title = "main.rtf";
    rtf.ExportAll(TSourceText(source));
    const std::string path = testenv::Scratch("rtf") + "main file.rtf";
    std::string error;
    ASSERT_TRUE(rtf.SaveToFile(path, &error)) << error;
    // unrtf puts its own comment lines first, turns each run of blanks into one and writes Latin-1.
    auto blanksAsOne = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' || out.empty() || out.back() != ' ')
                out += c;
        return out;
    };
    const std::string text = ShellOutput("unrtf --text '" + path + "' 2>/dev/null | iconv -f latin1 -t utf-8");
    const auto begin = text.find("C Braces");
    ASSERT_NE(begin, std::string::npos) << text;
    std::string body = text.substr(begin);
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    EXPECT_EQ(body, blanksAsOne(source));
    EXPECT_NE(rtf.Document().find("      {\\b PROGRAM} MAIN"), std::string::npos);
    EXPECT_NE(rtf.Document().find("{\\info{\\title main.rtf}}"), std::string::npos);
}

TEST(Exporters, UnwritableTargetIsAnError)
{
    TSynExporterHTML html;
    html.ExportAll(TSourceText("x"));
    std::string error;
    EXPECT_FALSE(html.SaveToFile(testenv::Scratch("rtf") + "missing/folder/x.html", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ExportNames, ProposedAndCompleted)
{
    struct Row {
        const char* source;
        const char* ext;
        const char* proposed;
    } proposed[] = {
        {"/home/u/src/main.f", ".html", "main.html"},
        {"/home/u/my prog.v1.for", ".rtf", "my prog.v1.rtf"},
        {"/home/u/noext", ".html", "noext.html"},
        {"", ".html", "Untitled.html"},
    };
    for (const auto& r : proposed)
        EXPECT_EQ(ProposedExportName(r.source, r.ext), r.proposed) << r.source;
    EXPECT_EQ(WithDefaultExtension("/out/report", ".html"), "/out/report.html");
    EXPECT_EQ(WithDefaultExtension("/out/report.htm", ".html"), "/out/report.htm");
    EXPECT_EQ(WithDefaultExtension("/out.d/report", ".rtf"), "/out.d/report.rtf");
}

}  // namespace
