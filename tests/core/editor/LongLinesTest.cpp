#include "editor/LongLines.h"

#include <gtest/gtest.h>

#include <string>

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
    std::string styles(HiddenRun * 3, '\x01');
    HideOutside(styles.data(), styles.size(), {HiddenRun + 10, HiddenRun + 20});
    EXPECT_EQ(styles[0], char(HiddenStyle));
    EXPECT_EQ(styles[HiddenRun - 1], char(HiddenStyle));
    EXPECT_EQ(styles[HiddenRun], char(OtherHiddenStyle));
    EXPECT_EQ(styles[HiddenRun + 9], char(OtherHiddenStyle));
    EXPECT_EQ(styles.substr(HiddenRun + 10, 10), std::string(10, '\x01'));
    EXPECT_EQ(styles[HiddenRun + 20], char(OtherHiddenStyle));
    EXPECT_EQ(styles[2 * HiddenRun], char(HiddenStyle));
    EXPECT_EQ(styles.back(), char(HiddenStyle));
}

}  // namespace
