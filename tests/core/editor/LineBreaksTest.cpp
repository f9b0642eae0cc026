#include "editor/LineBreaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The plain definitions the searches must agree with.
size_t NextByBytes(const std::string& text, size_t from)
{
    while (from < text.size() && !linebreaks::IsLineBreak(text[from]))
        ++from;
    return std::min(from, text.size());
}

size_t AfterLastByBytes(const std::string& text)
{
    size_t after = text.size();
    while (after > 0 && !linebreaks::IsLineBreak(text[after - 1]))
        --after;
    return after;
}

TEST(LineBreaks, AgreeWithAByteByByteSearchWhereverTheBreaksLie)
{
    // Breaks of each kind before, on and after the searches' block edges, and texts with none.
    const size_t block = 4096;
    const std::string breaks[] = {"\n", "\r", "\r\n"};
    const size_t places[] = {0, 1, block - 1, block, block + 1, 3 * block + 7};
    for (const std::string& lineBreak : breaks) {
        for (size_t place : places) {
            for (size_t length : {place + 2, 5 * block}) {
                std::string text(length, 'x');
                text.replace(place, lineBreak.size(), lineBreak);
                for (size_t from : {size_t(0), place, place + 1, length, length + 3})
                    EXPECT_EQ(linebreaks::Next(text, from), NextByBytes(text, from)) << place << " " << from;
                EXPECT_EQ(linebreaks::AfterLast(text), AfterLastByBytes(text)) << place << " " << length;
            }
        }
    }
    const std::string none(3 * block, 'x');
    EXPECT_EQ(linebreaks::Next(none), none.size());
    EXPECT_EQ(linebreaks::AfterLast(none), 0u);
    EXPECT_EQ(linebreaks::Next(""), 0u);
    EXPECT_EQ(linebreaks::AfterLast(""), 0u);
}

TEST(LineBreaks, TheFirstAndTheLastOfSeveralBreaksOfMixedKinds)
{
    const std::string text = std::string(5000, 'a') + "\n" + std::string(100, 'b') + "\r" + std::string(9000, 'c') +
                             "\r\n" + std::string(10, 'd');
    EXPECT_EQ(linebreaks::Next(text), 5000u);
    EXPECT_EQ(linebreaks::Next(text, 5001), 5101u);
    EXPECT_EQ(linebreaks::AfterLast(text), text.size() - 10);
    // Only CR, in a text longer than a block.
    std::string mac;
    for (int i = 0; i < 3; ++i)
        mac += std::string(3000, 'e') + "\r";
    EXPECT_EQ(linebreaks::Next(mac, 3001), 6001u);
    EXPECT_EQ(linebreaks::AfterLast(mac), mac.size());
}

}  // namespace
