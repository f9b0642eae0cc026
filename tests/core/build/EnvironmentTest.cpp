#include "build/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Environment, NamesCompareWithoutCaseAndReplaceInPlace)
{
    TEnvironment env;
    env.Add("Path=/old");
    env.Add("HOME=/h");
    env.Add("PATH=/new");
    ASSERT_EQ(env.Lines().size(), 2u);
    EXPECT_EQ(env.Lines()[0], "PATH=/new");
    EXPECT_EQ(env.GetValue("path"), "/new");
    EXPECT_EQ(env.GetValue("PATHX"), "");
}

TEST(Environment, LinesWithoutNameAreIgnored)
{
    TEnvironment env;
    env.Add("=C:=C:\\");
    env.Add("novalue");
    EXPECT_TRUE(env.Lines().empty());
    EXPECT_FALSE(env.HasBlock());
    EXPECT_EQ(env.Pointers(), nullptr);  // an untouched environment: the child inherits ours
}

TEST(Environment, BlockHoldsEveryLineAndAFinalZero)
{
    TEnvironment env;
    env.BeginUpdate();
    env.Add("A=1");
    env.Add("BB=22");
    EXPECT_FALSE(env.HasBlock());  // built once, at the end of the update
    env.EndUpdate();
    const std::vector<char> expected{'A', '=', '1', 0, 'B', 'B', '=', '2', '2', 0, 0};
    EXPECT_EQ(env.Block(), expected);
    EXPECT_EQ(env.BlockSize(), 11u);
    ASSERT_NE(env.Pointers(), nullptr);
    EXPECT_STREQ((*env.Pointers())[1], "BB=22");
    EXPECT_EQ(env.Pointers()->back(), nullptr);
}

TEST(Environment, ToolEnvironment)
{
    struct Case {
        const char* path;  // nullptr: no PATH at all
        bool libraryPath;
        const char* expectedPath;
        const char* expectedLib;
    } cases[] = {
        {"/usr/bin:/bin", true, "/tc/bin:/usr/bin:/bin", "/tc/lib"},
        {nullptr, true, "/tc/bin", "/tc/lib"},
        {"/usr/bin", false, "/tc/bin:/usr/bin", ""},
    };
    const char* saved = std::getenv("PATH");
    const std::string keep = saved ? saved : "";
    for (const auto& c : cases) {
        if (c.path)
            ::setenv("PATH", c.path, 1);
        else
            ::unsetenv("PATH");
        ::unsetenv("LIBRARY_PATH");
        TEnvironment env;
        PrepareToolEnvironment(env, "/tc/bin", "/tc/lib", c.libraryPath);
        EXPECT_EQ(env.GetValue("PATH"), c.expectedPath);
        EXPECT_EQ(env.GetValue("LIBRARY_PATH"), c.expectedLib);
        EXPECT_TRUE(env.HasBlock());
    }
    ::setenv("PATH", keep.c_str(), 1);
}

TEST(Environment, LoadCurrentCopiesTheProcessEnvironment)
{
    ::setenv("VELMO_ENV_PROBE", "x=y", 1);
    TEnvironment env;
    env.LoadCurrent();
    EXPECT_EQ(env.GetValue("VELMO_ENV_PROBE"), "x=y");
    ::unsetenv("VELMO_ENV_PROBE");
}
