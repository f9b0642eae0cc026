#include "lang/Parlex.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ValueCase {
    const char* name;
    std::string text;
    const char* path;  // "/"-separated blocks from the root, "" for the root
    const char* key;
    std::optional<std::string> expected;  // none: the key is not found there
};

const TParlexItem* Find(const TParlexItem& root, const std::string& path)
{
    const TParlexItem* block = &root;
    size_t start = 0;
    while (block && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        block = block->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    return block;
}

class ValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, ReadsValueAsTheFileWritesIt)
{
    const ValueCase& c = GetParam();
    TParlexItem root;
    ParseLanguageText(c.text, root);
    const TParlexItem* block = Find(root, c.path);
    ASSERT_NE(block, nullptr) << "block " << c.path;
    const std::string* value = block->FindValue(c.key);
    if (!c.expected) {
        EXPECT_EQ(value, nullptr);
        return;
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, *c.expected);
}

const ValueCase kValueCases[] = {
    {"Bare", "B {\r\n  Caption = &New\r\n}\r\n", "B", "Caption", "&New"},
    {"BareIsTrimmed", "B {\r\n  Caption =   two  words  \r\n}\r\n", "B", "Caption", "two  words"},
    {"QuotedKeepsSpaces", "B {\r\n  K = \"  a  \"\r\n}\r\n", "B", "K", "  a  "},
    {"DoubledQuotes", "B {\r\n  K = \"\"\"%s\"\" already\"\r\n}\r\n", "B", "K", "\"%s\" already"},
    {"TextBeforeQuoteDropped", "B {\r\n  K = xx\"abc\"\r\n}\r\n", "B", "K", "abc"},
    {"EmptyClears", "B {\r\n  Hint =\r\n}\r\n", "B", "Hint", ""},
    {"ListOfTwo", "B {\r\n  K = {\"a\"\r\n    \"b\"\r\n  }\r\n}\r\n", "B", "K", "a\r\nb"},
    {"ListOfOne", "B {\r\n  K = {\"a\"\r\n  }\r\n}\r\n", "B", "K", "a"},
    {"EmptyList", "B {\r\n  K = {\r\n  }\r\n}\r\n", "B", "K", ""},
    {"ListKeepsEmptyLines", "B {\r\n  K = {\"a\"\r\n    \"\"\r\n    \"b\"\r\n  }\r\n}\r\n", "B", "K", "a\r\n\r\nb"},
    {"ListClosedOnLastLine", "B {\r\n  K = {\"a\"\r\n    \"b\"}\r\n  L = c\r\n}\r\n", "B", "L", "c"},
    {"ListDropsBareText", "B {\r\n  K = {x \"a\" y\r\n  }\r\n}\r\n", "B", "K", "a"},
    {"ListBracesInsideQuotes", "B {\r\n  K = {\"{a}\"\r\n  }\r\n}\r\n", "B", "K", "{a}"},
    {"BareBeforeBrace", "B {\r\n  K = text }\r\nL = x\r\n", "B", "K", "text"},
    {"BraceAfterBareClosesBlock", "B {\r\n  K = text }\r\nL = x\r\n", "", "L", "x"},
    {"LastLineWithoutBreakIsEmpty", "B {\r\n  K = a\r\n}\r\nL = last", "", "L", ""},
    {"LastQuotedLineWithoutBreak", "L = \"last\"", "", "L", "last"},
    {"StrayLineSwallowsNextKey", "B {\r\n  stray\r\n  K = v\r\n}\r\n", "B", "K", std::nullopt},
    {"TextAfterQuoteSwallowsNextKey", "B {\r\n  K = \"a\" junk\r\n  L = b\r\n}\r\n", "B", "L", std::nullopt},
    {"LoneLineFeeds", "B {\n  K = a\n  L = b\n}\n", "B", "L", "b"},
    {"LoneCarriageReturns", "B {\r  K = a\r  L = b\r}\r", "B", "L", "b"},
    {"UnclosedQuoteEndsAtLineBreak", "B {\r\n  K = \"open\r\n  L = b\r\n}\r\n", "B", "K", "open"},
    {"CaseInsensitiveKey", "B {\r\n  caption = x\r\n}\r\n", "b", "CAPTION", "x"},
    {"FirstOfTwoBlocks", "B {\r\n  K = first\r\n}\r\nB {\r\n  K = second\r\n}\r\n", "B", "K", "first"},
    {"FirstOfTwoKeys", "B {\r\n  K = first\r\n  K = second\r\n}\r\n", "B", "K", "first"},
    {"NestedBlocks", "A {\r\n  B {\r\n    C {\r\n      K = deep\r\n    }\r\n  }\r\n}\r\n", "A/B/C", "K", "deep"},
    {"ZeroByteEndsValue", std::string("B {\r\n  K = ab\0cd\r\n}\r\n", 21), "B", "K", "ab"},
    {"RootClosedAtVeryEnd", "B {\r\n  K = v\r\n}\r\n}\r\n", "B", "K", "v"},
};

INSTANTIATE_TEST_SUITE_P(Parlex, ValueTest, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST(Parlex, AnythingAfterTheRootClosedIsAnErrorWithItsLine)
{
    for (const char* tail : {"K = v\r\n", "C {\r\n", "}\r\n"}) {
        TParlexItem root;
        std::string text = std::string("B {\r\n  K = v\r\n}\r\n}\r\n") + tail;
        try {
            ParseLanguageText(text, root);
            ADD_FAILURE() << "no error for " << tail;
        } catch (const EParlexError& e) {
            EXPECT_EQ(e.Line(), 5) << tail;
        }
        // What was read before the error stays.
        ASSERT_NE(root.FindChild("B"), nullptr);
        EXPECT_EQ(*root.FindChild("B")->FindValue("K"), "v");
    }
}

TEST(Parlex, ChildGrowsTheTreeAndFindsTheFirst)
{
    TParlexItem root;
    ParseLanguageText("OBJECTS {\r\n  Form:Main {\r\n    Hint = h\r\n  }\r\n}\r\n", root);
    TParlexItem& form = root.Section("OBJECTS").ChildOfKind("Form:", "Main");
    EXPECT_EQ(form.Path(), "OBJECTS/Form:Main");
    EXPECT_EQ(root.ChildCount(), 1u);

    TParlexItem& missing = root.Section("STRINGS");
    EXPECT_EQ(missing.ChildCount() + missing.ValueCount(), 0u);
    EXPECT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(&root.Child("strings"), &missing);  // found again, not added again

    std::string text = "unchanged";
    EXPECT_FALSE(missing.GetValue("strOK", text));
    EXPECT_EQ(text, "unchanged");
}

TEST(Parlex, GetIntegerReadsDecimalOrZero)
{
    TParlexItem root;
    ParseLanguageText("A = 7\r\nB = x7\r\nC = \" 12 \"\r\nD = -3\r\n", root);
    int n = 99;
    EXPECT_TRUE(root.GetInteger("A", n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(root.GetInteger("B", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(root.GetInteger("C", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(root.GetInteger("D", n));
    EXPECT_EQ(n, -3);
    n = 5;
    EXPECT_FALSE(root.GetInteger("E", n));
    EXPECT_EQ(n, 5);
}

TEST(Parlex, DeepNestingNeitherOverflowsWhenReadNorWhenFreed)
{
    std::string text(200000, '{');
    TParlex language;
    language.LoadFromText(text);
    language.Root.Clear();
    language.LoadFromText(text + std::string(200000, '}'));
}

std::string WriteScratch(const std::string& name, const std::string& bytes)
{
    std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Parlex, ReadSectionReadsOnlyTheFirstBlock)
{
    std::string path = WriteScratch("info.prlx",
                                    "INFO {\r\n  Language = Teste\r\n  LangID = 1046, 2070\r\n}\r\n"
                                    "STRINGS {\r\n  strOK = Certo\r\n}\r\n}\r\n} broken = rest {\r\n");
    auto root = ReadSection(path, "INFO");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(*root->Child("INFO").FindValue("LangID"), "1046, 2070");

    // The block name must match exactly and come first.
    EXPECT_EQ(ReadSection(path, "Info"), nullptr);
    EXPECT_EQ(ReadSection(WriteScratch("second.prlx", "STRINGS {\r\n  strOK = x\r\n}\r\nINFO {\r\n  Language = L\r\n}\r\n"),
                          "INFO"),
              nullptr);
    EXPECT_EQ(ReadSection(path + ".missing", "INFO"), nullptr);
}

TEST(Parlex, FilesThatCannotBeReadRaiseAndLeaveTheLanguageAsItWas)
{
    TParlex language;
    language.LoadFromText("STRINGS {\r\n  strOK = keep\r\n}\r\n");
    language.Loaded = true;

    std::string error;
    const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    EXPECT_THROW(language.LoadFromFile(dir + "/nothing.prlx"), EParlexError);
    EXPECT_FALSE(LoadLanguageInto(language, dir + "/nothing.prlx", &error));
    EXPECT_FALSE(LoadLanguageInto(language, dir, &error));
    EXPECT_NE(error.find("folder"), std::string::npos);

    std::string huge = WriteScratch("huge.prlx", std::string(MaxLanguageFileBytes + 1, 'x'));
    EXPECT_FALSE(LoadLanguageInto(language, huge, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);

    // A pipe would block a reader that opened it; it is refused without being opened.
    std::string fifo = dir + "/pipe.prlx";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadLanguageInto(language, fifo, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
    EXPECT_EQ(ReadSection(fifo, "INFO"), nullptr);

    std::string broken = WriteScratch("broken.prlx", "STRINGS {\r\n  strOK = new\r\n}\r\n}\r\nstrOK = x\r\n");
    EXPECT_FALSE(LoadLanguageInto(language, broken, &error));
    EXPECT_NE(error.find("line 5"), std::string::npos) << error;

    EXPECT_TRUE(language.Loaded);
    EXPECT_EQ(*language.Root.Child("STRINGS").FindValue("strOK"), "keep");

    std::string good = WriteScratch("good.prlx", "STRINGS {\r\n  strOK = new\r\n}\r\n");
    language.Loaded = false;
    EXPECT_TRUE(LoadLanguageInto(language, good, &error));
    EXPECT_TRUE(language.Loaded);
    EXPECT_EQ(*language.Root.Child("STRINGS").FindValue("strOK"), "new");
    EXPECT_EQ(language.Root.Child("STRINGS").Parent(), &language.Root);
}

TEST(Parlex, LoadFromStreamReadsFromTheCurrentPosition)
{
    std::istringstream stream("skipped A = 1\r\nB = 2\r\n");
    stream.seekg(8);
    TParlex language;
    language.LoadFromStream(stream);
    EXPECT_EQ(*language.Root.FindValue("A"), "1");
    EXPECT_FALSE(language.Loaded);
}

TEST(Parlex, LanguageTextsBecomeUtf8)
{
    EXPECT_EQ(LanguageTextToUtf8("Portugu\xC3\xAAs"), "Portugu\xC3\xAAs");             // UTF-8 stays
    EXPECT_EQ(LanguageTextToUtf8("Portugu\xEAs"), "Portugu\xC3\xAAs");                 // Windows-1252
    EXPECT_EQ(LanguageTextToUtf8("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(LanguageTextToUtf8("\xC3"), "\xC3\x83");  // a cut sequence is not UTF-8
}

}  // namespace
