#include "editor/LongLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace longlines;

TEST(LongLines, StretchFollowsTheCaretWithinTheLine)
{
    const std::string line(LongLineLimit * 3, 'a');
    const size_t n = line.size(), half = LongLineShown / 2;
    struct Row {
        size_t length, caret, from, to;
    } rows[] = {
        {LongLineLimit, 5, 0, LongLineLimit},              // within the limit: whole
        {n, SIZE_MAX, 0, LongLineShown},                   // caret elsewhere: the start
        {n, 10, 0, LongLineShown},                         // near the start
        {n, n / 2, n / 2 - half, n / 2 + half},            // centred
        {n, n, n - LongLineShown, n},                      // at the end
        {n, n - 3, n - LongLineShown, n},
    };
    for (const Row& r : rows) {
        const TStretch s = ShownStretch(line.data(), r.length, r.caret);
        EXPECT_EQ(s.From, r.from) << r.caret;
        EXPECT_EQ(s.To, r.to) << r.caret;
    }
}

TEST(LongLines, StretchEndsOnCharacterStarts)
{
    std::string line;
    while (line.size() < LongLineLimit * 2)
        line += "\xC3\xA9";  // two bytes each
    const size_t caret = line.size() / 2 + 1;
    const TStretch s = ShownStretch(line.data(), line.size(), caret);
    EXPECT_EQ(s.From % 2, 0u);
    EXPECT_EQ(s.To % 2, 0u);
    EXPECT_LE(s.From, caret);
    EXPECT_GE(s.To, caret);
}

TEST(LongLines, HiddenTextAlternatesInRunsCountedFromTheLineStart)
{
    const auto runs = [](size_t from, size_t to) {
        std::vector<std::pair<size_t, int>> out;
        ForEachHiddenRun(from, to, [&out](TStyleRun r) { out.emplace_back(r.Length, r.Style); });
        return out;
    };
    using Runs = std::vector<std::pair<size_t, int>>;
    EXPECT_EQ(runs(0, HiddenRun + 10), (Runs{{HiddenRun, HiddenStyle}, {10, OtherHiddenStyle}}));
    EXPECT_EQ(runs(HiddenRun + 20, 3 * HiddenRun), (Runs{{HiddenRun - 20, OtherHiddenStyle}, {HiddenRun, HiddenStyle}}));
    EXPECT_EQ(runs(5, 7), (Runs{{2, HiddenStyle}}));
    EXPECT_TRUE(runs(9, 9).empty());
}

}  // namespace
