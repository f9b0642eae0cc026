#include "editor/ChangedRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Applies edits to a text while the region follows them, as the page does with the control's reports.
struct TEdit {
    bool Insert;
    long Position;
    std::string Text;  // inserted; for a deletion only its length counts
};

struct TCase {
    const char* Name;
    std::vector<TEdit> Edits;
    long Start, End;  // of the region in the new text
};

}  // namespace

TEST(ChangedRegion, CoversWhatChangedAndTellsItsOldLength)
{
    const std::string before = "0123456789";
    const TCase cases[] = {
        {"one insertion", {{true, 3, "ab"}}, 3, 5},
        {"one deletion", {{false, 3, "xx"}}, 3, 3},
        {"replacements left to right", {{false, 1, "x"}, {true, 1, "abc"}, {false, 6, "xx"}, {true, 6, "d"}}, 1, 7},
        {"an insertion before the region", {{true, 6, "a"}, {true, 2, "bb"}}, 2, 9},
        {"a deletion across the region's end", {{true, 4, "abc"}, {false, 5, "xxxx"}}, 4, 5},
        {"a deletion over the whole region", {{true, 4, "ab"}, {false, 2, "xxxxxx"}}, 2, 2},
        {"an insertion undone", {{true, 4, "ab"}, {false, 4, "xx"}}, 4, 4},
    };
    for (const TCase& c : cases) {
        std::string text = before;
        TChangedRegion region;
        for (const TEdit& e : c.Edits) {
            if (e.Insert) {
                region.Inserted(e.Position, long(e.Text.size()));
                text.insert(size_t(e.Position), e.Text);
            } else {
                region.Deleted(e.Position, long(e.Text.size()));
                text.erase(size_t(e.Position), e.Text.size());
            }
        }
        ASSERT_FALSE(region.Empty()) << c.Name;
        const long start = region.Start(), end = region.End();
        const long old = region.OldLength(long(before.size()), long(text.size()));
        EXPECT_EQ(start, c.Start) << c.Name;
        EXPECT_EQ(end, c.End) << c.Name;
        ASSERT_GE(old, 0) << c.Name;
        // Outside the region nothing changed: replacing the old stretch by the new one gives the new text.
        std::string rebuilt = before;
        rebuilt.replace(size_t(start), size_t(old), text.substr(size_t(start), size_t(end - start)));
        EXPECT_EQ(rebuilt, text) << c.Name;
    }
}
