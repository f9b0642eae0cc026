#include "config/ConfigTable.h"
#include "config/Items.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
