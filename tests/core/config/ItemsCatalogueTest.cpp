#include "config/ConfigTable.h"
#include "config/Items.h"
#include "tests/support/SourceLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>
#include <string>

namespace {

// Items.h names every row of the table; each name's line carries the row's key as a comment under a
// "// [Section]" line. Reading the header as text checks the names against the table itself, so a row
// inserted or moved in the table without the header following shows here.
TEST(ItemsCatalogue, EveryNameHasTheRowItsCommentGives)
{
    std::ifstream header(VELMO_SOURCE_DIR "/config/Items.h");
    ASSERT_TRUE(header) << "config/Items.h not found";
    const std::regex sectionLine(R"re(^// \[(.*)\]$)re");
    const std::regex itemLine(R"re(^constexpr int (\w+) = (\d+);  // "(.*)"$)re");
    std::string line, section;
    std::set<int> numbers;
    std::set<std::string> names;
    while (std::getline(header, line)) {
        std::smatch m;
        if (std::regex_match(line, m, sectionLine)) {
            section = m[1];
            continue;
        }
        if (!std::regex_match(line, m, itemLine))
            continue;
        const std::string name = m[1];
        const int item = std::stoi(m[2]);
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsValidItem(item));
        EXPECT_TRUE(numbers.insert(item).second) << "number given twice";
        EXPECT_TRUE(names.insert(name).second) << "name given twice";
        EXPECT_EQ(ItemKey(item), m[3].str());
        EXPECT_EQ(ItemSection(item), section);
    }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(ConfigItemCount)) << "a row of the table has no name";
}

// Settings are read and written by name: a call of the store with a bare number is a row that moves
// silently when the table changes.
TEST(ItemsCatalogue, NoSettingIsAddressedByABareNumber)
{
    const std::regex bareCall(R"re(\b(ValueBool|ValueInt|ValueFloat|ValueString|ReadValue|WriteValue|ReadBool|)re"
                              R"re(ReadInteger|ReadFloat|ReadString|WriteBool|WriteInteger|WriteFloat|WriteString|)re"
                              R"re(ReadStrings|WriteStrings|Strings|ReadStored|WriteStored|GetPath|GetFile|)re"
                              R"re(GetFormat|ItemKey|ItemSection|ItemKind|ItemRow)\s*\(\s*\d+\s*[,)])re"
                              R"re(|\b(ReadItemFrom|WriteItemTo)\s*\([^,()]*,\s*\d+\s*[,)])re");
    namespace fs = std::filesystem;
    std::string found;
    for (const char* area : {"app", "build", "config", "editor", "hosting", "lang", "options", "project", "ui",
                             "wrapper", "tests", "bench", "fuzz"}) {
        const fs::path root = fs::path(VELMO_SOURCE_DIR) / area;
        if (fs::exists(root))
            found += SourceLinesWhere(root, [&](const std::string& line) { return std::regex_search(line, bareCall); });
    }
    EXPECT_EQ(found, "") << "use the names of config/Items.h";
}

}  // namespace
