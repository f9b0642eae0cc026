#include "lang/LanguageTemplate.h"
#include "ui/commands/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every name a menu, submenu, context menu or toolbar shows must be an action of the table.
void ExpectKnownItems(const std::vector<TMenuDef>& table)
{
    for (const TMenuDef& menu : table)
        for (std::string_view item : menu.Items) {
            if (item == "-" || item.front() == '{')
                continue;
            std::string_view id = item.back() == '>' ? item.substr(0, item.size() - 1) : item;
            EXPECT_NE(FindCommand(id), nullptr) << std::string(menu.Name) << ": " << std::string(id);
            if (item.back() == '>')
                EXPECT_NE(FindMenu(SubMenuTable(), id), nullptr) << "no submenu for " << std::string(id);
        }
}

}  // namespace

TEST(CommandTable, NamesAreUniqueAndEveryMenuItemIsAnAction)
{
    std::set<std::string_view> ids;
    for (const TCommandDef& def : CommandTable())
        EXPECT_TRUE(ids.insert(def.Id).second) << std::string(def.Id);
    ExpectKnownItems(MenuBarTable());
    ExpectKnownItems(SubMenuTable());
    ExpectKnownItems(PopupTable());
    ExpectKnownItems(ToolbarTable());
}

TEST(CommandTable, LanguageBlocksExistAndHoldTheBuiltInTexts)
{
    // A command translated by a language block carries that block's English texts, so that applying the
    // template changes nothing. Commands of the panels share blocks with the menus' (the first holds them).
    std::set<std::string_view> seen;
    for (const TCommandDef& def : CommandTable()) {
        if (def.Block.empty())
            continue;
        const std::string path = "Form:Main/" + std::string(def.Block);
        ASSERT_NE(FindTemplateBlock(path), nullptr) << path;
        if (!seen.insert(def.Block).second)
            continue;
        EXPECT_EQ(TemplateText(path, "Caption"), def.Caption) << path;
        EXPECT_EQ(TemplateText(path, "Hint"), def.Hint) << path;
        EXPECT_EQ(TemplateText(path, "Shortcut"), def.Shortcut) << path;
    }
    // Every action block of the template is some command's.
    for (const TTemplateBlock& block : TemplateBlocks()) {
        if (block.path.rfind("Form:Main/", 0) != 0 || block.path.find("/Action:") == std::string::npos)
            continue;
        bool used = false;
        for (const TCommandDef& def : CommandTable())
            used = used || "Form:Main/" + std::string(def.Block) == block.path;
        EXPECT_TRUE(used) << block.path;
    }
}

TEST(CommandTable, RulesFollowTheFacts)
{
    TCommandFacts none;
    TCommandFacts page;
    page.Editor = page.Entry = page.Windows = true;
    page.EntryOnDisk = true;
    page.Compiler = page.Analyzer = page.Debugger = true;
    TCommandFacts modified = page;
    modified.Modified = true;
    TCommandFacts untitled = page;
    untitled.EntryOnDisk = false;
    TCommandFacts building = modified;
    building.Building = true;

    struct Row {
        const char* id;
        bool withNone, withPage, withModified, untitled, whileBuilding;
    } rows[] = {
        {"actFind", false, true, true, true, true},
        {"actSave", false, false, true, true, true},
        {"actClose", false, true, true, true, true},
        {"actSaveAs", false, true, true, true, true},
        {"actCloseAll", false, true, true, true, true},
        {"actUndo", false, false, false, false, false},
        {"actSelectAll", false, true, true, true, true},
        {"actHeader", false, true, true, true, true},
        {"actVerticalTile", false, true, true, true, true},
        {"actFullScreen", true, true, true, true, true},
        {"actCompile", false, true, true, true, false},
        {"actDebug", false, true, true, true, false},
        {"actAnalyze", false, true, true, true, true},
        {"actRun", true, true, true, true, false},
        {"actStop", false, false, false, false, true},
        {"actSearchAgain", false, false, false, false, false},
        {"actCompileAll", false, true, true, true, false},  // a Compile that compiles every source again
        {"actToolsOptions", false, false, false, false, false},
        {"actAbout", true, true, true, true, true},
    };
    for (const Row& row : rows) {
        const TCommandDef* def = FindCommand(row.id);
        ASSERT_NE(def, nullptr) << row.id;
        EXPECT_EQ(RuleHolds(def->Rule, none), row.withNone) << row.id << " with no window";
        EXPECT_EQ(RuleHolds(def->Rule, page), row.withPage) << row.id << " with a saved page";
        EXPECT_EQ(RuleHolds(def->Rule, modified), row.withModified) << row.id << " with a modified page";
        EXPECT_EQ(RuleHolds(def->Rule, untitled), row.untitled) << row.id << " with a new source";
        EXPECT_EQ(RuleHolds(def->Rule, building), row.whileBuilding) << row.id << " while building";
    }
}

TEST(CommandTable, ComponentsAndProjectsDecideTheBuildCommands)
{
    TCommandFacts f;
    f.Windows = f.Entry = true;
    EXPECT_FALSE(RuleHolds(TRule::Analyze, f)) << "no analyser";
    EXPECT_FALSE(RuleHolds(TRule::Compile, f)) << "no compiler";
    f.Analyzer = f.Compiler = true;
    EXPECT_TRUE(RuleHolds(TRule::Analyze, f));
    EXPECT_TRUE(RuleHolds(TRule::Compile, f));
    // A named project builds only when it has a source, whatever page is in front.
    f.NamedProject = true;
    EXPECT_FALSE(RuleHolds(TRule::Compile, f));
    f.NamedProjectHasSource = true;
    EXPECT_TRUE(RuleHolds(TRule::Compile, f));
    EXPECT_TRUE(RuleHolds(TRule::SaveAll, f));
}
