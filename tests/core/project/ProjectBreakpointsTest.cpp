#include "project/ProjectBreakpoints.h"

#include <gtest/gtest.h>

namespace {

TIniFile Parsed(const std::string& text)
{
    TIniFile file("/p/demo.fpr");
    file.Parse(text);
    return file;
}

TEST(ProjectBreakpoints, RoundTripKeepsTheRestOfTheFile)
{
    TIniFile file = Parsed("[Project]\r\nDebug information=1\r\n[Sources]\r\nFILE1=a.f\r\n");
    const std::string before = file.Text();
    const std::vector<TStoredBreakpoint> set = {
        {"/p/a.f", 12, "", 0, true},
        {"/p/sub/b.f90", 3, "n > 2, and m = 'x=y'", 4, false},
        {"/elsewhere/c.f", 7, "", 0, true},
    };
    projbreak::Write(file, set);
    EXPECT_NE(file.Text().find("[Breakpoints]"), std::string::npos);
    EXPECT_EQ(file.Read(projbreak::Section, "2", ""), "3,4,0,sub/b.f90");
    TIniFile reread = Parsed(file.Text());
    EXPECT_EQ(projbreak::Read(reread), set);
    // None left: the section goes, and the file is as it was.
    projbreak::Write(file, {});
    EXPECT_EQ(file.Text(), before);
}

TEST(ProjectBreakpoints, AnOlderFileHasNoneAndMalformedLinesAreSkipped)
{
    EXPECT_TRUE(projbreak::Read(Parsed("[Sources]\r\nFILE1=a.f\r\n")).empty());
    const TIniFile file = Parsed(
        "[Breakpoints]\r\n"
        "1=5,0,1,a.f\r\n"
        "2=x,0,1,a.f\r\n"       // no line number
        "3=0,0,1,a.f\r\n"       // no line 0
        "4=6,0,1,\r\n"          // no file
        "5=7,-1,1,a.f\r\n"      // negative count
        "6=8,0,2,a.f\r\n"       // enabled is 0 or 1
        "7=9,0\r\n"             // too few fields
        "8=10,1,0,b,c.f\r\n"    // a comma in the file name is the name's
        "8.Condition=i == 3\r\n"
        "9.Condition=orphan\r\n");
    const std::vector<TStoredBreakpoint> expected = {
        {"/p/a.f", 5, "", 0, true},
        {"/p/b,c.f", 10, "i == 3", 1, false},
    };
    EXPECT_EQ(projbreak::Read(file), expected);
}

TEST(ProjectBreakpoints, WhatCannotStandOnOneLineIsNotWritten)
{
    TIniFile file("/p/demo.fpr");
    projbreak::Write(file, {{"/p/a\nb.f", 1, "", 0, true}, {"/p/a.f", 2, "x\ny", 0, true}, {"/p/a.f", 3, "", 0, true}});
    EXPECT_EQ(projbreak::Read(file), (std::vector<TStoredBreakpoint>{{"/p/a.f", 3, "", 0, true}}));
}

}  // namespace
