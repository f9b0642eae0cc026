#include "lang/LanguageId.h"
#include "lang/LanguageTemplate.h"
#include "lang/Parlex.h"
#include "lang/StringTable.h"
#include "ui/commands/CommandTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace {

class StringTableTest : public testing::Test {
protected:
    void TearDown() override { ResetStringsToBuiltIn(); }
};

TEST_F(StringTableTest, BuiltInTextsKeepTheirExactForms)
{
    std::set<std::string> names;
    for (int i = 0; i < StringCount; ++i)
        names.insert(StringName(i));
    EXPECT_EQ(names.size(), 71u);
    EXPECT_STREQ(StringName(0), "strMsgFileMissing");
    EXPECT_STREQ(StringName(54), "strCharsetOEM");
    EXPECT_STREQ(StringName(55), "strNoFileToBuild");
    EXPECT_STREQ(StringName(58), "strModulesInCycle");
    EXPECT_STREQ(StringName(63), "strFortranFilesDialog");
    for (int i : {strAnalyzed, strErrorsEncountered, strCompiled})
        EXPECT_EQ(StringTable[i].substr(0, 12), "Done.       ") << StringName(i);
    for (int i = strCantExecuteAnalyzer; i <= strCantExecuteCompiledFile; ++i)
        EXPECT_EQ(StringTable[i].substr(0, 13), "Error.       ") << StringName(i);
    for (int i = strNoFileToBuild; i <= strModulesInCycle; ++i)
        EXPECT_EQ(StringTable[i].substr(0, 13), "Error.       ") << StringName(i);
    EXPECT_EQ(StringTable[strModuleDefinedTwice].substr(0, 13), "Error.       ");
    EXPECT_EQ(StringTable[strDesktopExists], "\"%s\" already exists. Replace it?");
    EXPECT_EQ(StringTable[strHeaderText], "C\r\nC NAME: \r\nC AUTHOR: \r\nC DESCRIPTION: \r\nC DATE: \r\nC\r\n");
    EXPECT_EQ(InfoLabels[5], "Filename: ");
    EXPECT_EQ(MessageBoxTexts[mbtNoToAll], "N&o to All");
}

TEST_F(StringTableTest, StringsBlockReplacesOnlyWhatItHolds)
{
    TParlex language;
    language.LoadFromText("STRINGS {\r\n  strSaveChanges = Salvar?\r\n  PriorityIdle = Ocioso\r\n"
                          "  LingoFilename = \"Arquivo: \"\r\n  MsgDlgYes = &Sim\r\n}\r\n");
    ApplyStrings(language);  // not loaded: nothing happens
    EXPECT_EQ(StringTable[strSaveChanges], "Would you like to save changes?");

    auto before = SaveStrings();
    language.Loaded = true;
    ApplyStrings(language);
    EXPECT_EQ(StringTable[strSaveChanges], "Salvar?");
    EXPECT_EQ(PriorityNames[0], "Ocioso");
    EXPECT_EQ(InfoLabels[5], "Arquivo: ");
    EXPECT_EQ(MessageBoxTexts[mbtYes], "&Sim");
    for (int i = 0; i < StringCount; ++i) {
        if (i != strSaveChanges) {
            EXPECT_EQ(StringTable[i], before.strings[i]) << StringName(i);
        }
    }

    RestoreStrings(before);
    EXPECT_EQ(StringTable[strSaveChanges], "Would you like to save changes?");
}

TEST_F(StringTableTest, TemplateDiffersFromBuiltInInThreeEntriesAndLacksTheLaterOnes)
{
    TParlex language;
    language.LoadFromResource();
    language.Loaded = true;
    TParlexItem& strings = language.Root.Section("STRINGS");
    std::set<std::string> differing;
    for (int i = 0; i < StringCount; ++i) {
        const std::string* value = strings.FindValue(StringName(i));
        if (i >= TemplateStringCount) {
            EXPECT_EQ(value, nullptr) << StringName(i);
            continue;
        }
        ASSERT_NE(value, nullptr) << StringName(i);
        if (*value != BuiltInString(i))
            differing.insert(StringName(i));
    }
    EXPECT_EQ(differing, (std::set<std::string>{"strMsgFileMissing", "strMsgStringNotFound", "strMsgSaveBeforeContinue"}));
    EXPECT_EQ(*strings.FindValue("ColorFG"), "FG");
    EXPECT_EQ(*strings.FindValue("ColorBG"), "BG");

    ApplyStrings(language);
    EXPECT_EQ(StringTable[strSaveChanges], "Would you like to save changes?");
    EXPECT_EQ(StringTable[strMsgStringNotFound], "Search String '%s' not found");
    EXPECT_EQ(StringTable[strCharsetOEM], "OEM");
    for (int i = 0; i < InfoLabelCount; ++i)
        EXPECT_EQ(InfoLabels[i], BuiltInInfoLabel(i));  // quoted in the template to keep the trailing space
}

TEST(LanguageTemplate, LayoutIsTheOneTranslatorsExpect)
{
    const std::string& text = ParlexTemplateText();
    EXPECT_EQ(text.rfind("INFO {\r\n", 0), 0u);
    size_t strings = text.find("\r\nSTRINGS {\r\n"), objects = text.find("\r\nOBJECTS {\r\n");
    ASSERT_NE(strings, std::string::npos);
    ASSERT_NE(objects, std::string::npos);
    EXPECT_LT(strings, objects);
    // Every line ends in CR LF and is indented by two spaces per open block.
    int depth = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        bool closes = line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '}';
        bool inList = line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '"';
        if (closes)
            --depth;
        if (!inList) {
            EXPECT_EQ(line.find_first_not_of(' '), size_t(2 * depth)) << line;
        }
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, " {") == 0)
            ++depth;
        if (line.find("= {") != std::string::npos)
            ++depth;
        start = end + 2;
    }
    EXPECT_EQ(depth, 0);

    TParlex language;
    language.LoadFromResource();
    TParlexItem& info = language.Root.Section("INFO");
    EXPECT_EQ(*info.FindValue("Author"), "Your name");
    EXPECT_EQ(*info.FindValue("LangID"), "Optional language ID");
    EXPECT_EQ(TemplateFormNames(), (std::vector<std::string>{"Main", "About", "Find", "Goto", "Language",
                                                             "Options", "PrintPreview", "Process", "Replace"}));
}

// Captions say what happens on Linux, in the English texts and in the shipped Brazilian Portuguese file.
TEST(LanguageTemplate, CaptionsNameNoWindowsPrograms)
{
    const char* const windowsWords[] = {"MS-DOS", "Windows Explorer", "PIF file", "BAT file", "Command Prompt",
                                        "EXE (direct)", "Normal Console", "associate .f", "Windows Calculator",
                                        "Windows XP"};
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const TTemplateBlock& block : TemplateBlocks())
        for (const auto& [key, value] : block.keys)
            texts.push_back({block.path + " " + key, value});
    for (const TCommandDef& command : CommandTable()) {
        texts.push_back({std::string(command.Id), std::string(command.Caption)});
        texts.push_back({std::string(command.Id), std::string(command.Hint)});
    }
    for (int i = 0; i < StringCount; ++i)
        texts.push_back({StringName(i), BuiltInString(i)});
    for (const auto& [where, text] : texts)
        for (const char* word : windowsWords)
            EXPECT_EQ(text.find(word), std::string::npos) << where << ": " << text;
    EXPECT_EQ(BuiltInString(strMsgAssociateExtension), "Open .f files with %s?");

    std::ifstream file(VELMO_SOURCE_DIR "/lang/files/Portugues (Brasil).prlx", std::ios::binary);
    const std::string portuguese((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(portuguese.empty());
    for (const char* word : {"MS-DOS", "Windows Explorer", "Arquivo PI&F", "Arquivo &BAT", "E&XE (direto)",
                             "Console &normal", "Caption = Enabled", "Caption = Insert", "Calculadora do Windows",
                             "Windows XP"})
        EXPECT_EQ(portuguese.find(word), std::string::npos) << word;
}

// The shipped language has a text of its own for every entry of the table, so that nothing of it shows in
// English (the page numbers of a printed page, the project files' filter).
TEST(LanguageTemplate, TheShippedLanguageTranslatesEveryString)
{
    TParlex language;
    std::string error;
    ASSERT_TRUE(LoadLanguageInto(language, VELMO_SOURCE_DIR "/lang/files/Portugues (Brasil).prlx", &error)) << error;
    TParlexItem& strings = language.Root.Section("STRINGS");
    for (int i = 0; i < StringCount; ++i) {
        const std::string* value = strings.FindValue(StringName(i));
        ASSERT_NE(value, nullptr) << StringName(i);
        if (i != strOK && i != strCharsetOEM && i != strSelectionModeNormal && i != strRTFExportDialog)
            EXPECT_NE(*value, BuiltInString(i)) << StringName(i);
    }
    ApplyStrings(language);
    EXPECT_EQ(StringTable[strPageOfPages], "P\xC3\xA1gina $PAGENUM$ de $PAGECOUNT$");
    ResetStringsToBuiltIn();
}

TEST(LanguageTemplate, EveryTableTextReadsBackFromTheTemplateText)
{
    TParlex language;
    language.LoadFromResource();
    TParlexItem& objects = language.Root.Section("OBJECTS");
    size_t blocks = 0;
    for (const TTemplateBlock& block : TemplateBlocks()) {
        const TParlexItem* found = &objects;
        size_t start = 0;
        while (found && start <= block.path.size()) {
            size_t end = block.path.find('/', start);
            if (end == std::string::npos)
                end = block.path.size();
            found = found->FindChild(block.path.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_NE(found, nullptr) << block.path;
        EXPECT_EQ(found->ValueCount(), block.keys.size()) << block.path;
        for (const auto& [key, text] : block.keys) {
            const std::string* value = found->FindValue(key);
            ASSERT_NE(value, nullptr) << block.path << " " << key;
            EXPECT_EQ(*value, text) << block.path << " " << key;
        }
        ++blocks;
    }
    EXPECT_GT(blocks, 0u);
    EXPECT_EQ(TemplateText("Form:Main/File/Action:SaveAll", "Shortcut"), "Shift+Ctrl+S");
    EXPECT_EQ(TemplateText("Form:Options/Tab:Editor/Tab:Color/Edit:Sample", "ErrorLine"), "7");
}

struct LocaleCase {
    const char* locale;
    int id;
};

TEST(LanguageId, LocalesMapToWindowsLanguageIdentifiers)
{
    const LocaleCase cases[] = {{"pt_BR.UTF-8", 1046}, {"pt_PT.UTF-8", 2070}, {"pt_PT@euro", 2070},
                                {"en_US.UTF-8", 1033}, {"en_GB", 2057},       {"de_AT", 3079},
                                {"pt", 1046},          {"fr", 1036},          {"pt-br", 1046},
                                {"C", 1033},           {"POSIX", 1033},       {"C.UTF-8", 1033},
                                {"xx_YY", 1033},       {"", 1033},            {"es_XX", 3082}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdFromLocale(c.locale), c.id) << c.locale;
}

TEST(LanguageId, UserLanguageFollowsThePosixPrecedence)
{
    setenv("LANG", "pt_PT.UTF-8", 1);
    setenv("LC_MESSAGES", "pt_BR.UTF-8", 1);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(UserDefaultLanguageId(), 1046);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserDefaultLanguageId(), 1031);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(UserDefaultLanguageId(), 2070);
    unsetenv("LANG");
    EXPECT_EQ(UserDefaultLanguageId(), 1033);
}

}  // namespace
