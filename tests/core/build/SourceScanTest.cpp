// What the build reads of free-form sources without compiling them: modules defined and used, submodules,
// included files, across continuations, ";" and comments, and on text that is no Fortran at all.
#include "build/BuildOrder.h"
#include "build/SourceScan.h"

#include <gtest/gtest.h>

namespace {

// "name:line" for each, with "^" before a submodule's parent.
std::vector<std::string> Names(const std::vector<TSourceFacts::TName>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back((n.Submodule ? "^" : "") + n.Name + ":" + std::to_string(n.Line));
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(SourceScan, FreeFormStatements)
{
    struct Case {
        const char* What;
        std::string Text;
        Strings Defines, Uses, Includes;
    } cases[] = {
        {"modules, uses with their lists, intrinsic ones left out",
         "module Shapes ! comment\n  use Kinds, only: dp\n  use, intrinsic :: iso_c_binding\n"
         "  use, non_intrinsic :: Mine\n  use :: iso_fortran_env\nend module shapes\n",
         {"shapes:1"}, {"kinds:2", "mine:4"}, {}},
        {"submodules read their parent's submodule file",
         "submodule (shapes) impl\nend submodule\nsubmodule(shapes:impl) deeper\n",
         {"shapes@impl:1", "shapes@deeper:3"}, {"^shapes:1", "^shapes@impl:3"}, {}},
        {"procedures that begin with module are no modules",
         "module procedure area\nmodule subroutine s()\nmodule function f(x)\n", {}, {}, {}},
        {"statements after ';', continued statements at their first line",
         "x = 1; use a\nuse &\n  & b\nuse &\n\n  ! between\n  c\n", {}, {"a:1", "b:2", "c:4"}, {}},
        {"'!' and ';' inside strings, doubled quotes",
         "print *, 'it''s ! no comment; use x'; use d\nprint *, \"; use y\" ! ; use z\n", {}, {"d:1"}, {}},
        {"a string continued across '&' hides what it holds",
         "s = 'abc&\n  &; use hidden'; use e\n", {}, {"e:2"}, {}},
        {"an unterminated string across '&' ends with the line that does not continue",
         "s = 'abc &\nuse swallowed\nuse f\n", {}, {"f:3"}, {}},
        {"comments and labels of other statements",
         "! use no\n  !use no\nend module m\n10 continue\n", {}, {}, {}},
        {"included files, by statement and by the preprocessor",
         "include 'a.inc'\n#include \"b.h\"\n#  include <c.h>\n", {}, {}, {"a.inc:1", "b.h:2", "c.h:3"}},
    };
    for (const auto& c : cases) {
        const TSourceFacts facts = ScanFortranSource(c.Text, true);
        EXPECT_EQ(Names(facts.Defines), c.Defines) << c.What;
        EXPECT_EQ(Names(facts.Uses), c.Uses) << c.What;
        EXPECT_EQ(Names(facts.Includes), c.Includes) << c.What;
    }
}

TEST(SourceScan, HostileTextEndsWithTheRightFacts)
{
    // A statement continued over 1,000 lines is passed over whole; the next one is found at its own line.
    std::string text = "module long\ninteger :: a(1000) = [ &\n";
    for (int i = 0; i < 1000; ++i)
        text += "  " + std::to_string(i) + ", &\n";
    text += "  0 ]\nuse after\n";
    const TSourceFacts facts = ScanFortranSource(text, true);
    EXPECT_EQ(Names(facts.Defines), Strings{"long:1"});
    EXPECT_EQ(Names(facts.Uses), Strings{"after:1004"});

    // Binary bytes (NULs, bytes above 127, lone CRs, an unbalanced quote) are no statement.
    static const char kBytes[] = "\x7f" "ELF\0\x01\xff\xfe'\r\x80&\n\0;use\x01\n";
    std::string binary(kBytes, sizeof kBytes - 1);
    binary += "use found\n";
    for (const bool free : {true, false})
        EXPECT_NO_THROW(ScanFortranSource(binary, free));
    EXPECT_EQ(Names(ScanFortranSource(binary, true).Uses), Strings{"found:4"});
}

TEST(SourceScan, ModuleFilesOfModulesAndSubmodules)
{
    EXPECT_EQ(ModuleFileName({"shapes", 1}), "shapes.mod");
    EXPECT_EQ(ModuleFileName({"shapes", 1, true}), "shapes.smod");  // read by a submodule
    EXPECT_EQ(ModuleFileName({"shapes@impl", 1}), "shapes@impl.smod");
}

TEST(BuildOrder, TwiceDefinedModulesAndTheSequence)
{
    const auto facts = [](Strings defines, Strings uses) {
        TSourceFacts f;
        for (auto& d : defines)
            f.Defines.push_back({d, 1});
        for (auto& u : uses)
            f.Uses.push_back({u, 2});
        return f;
    };
    // 0 uses b (in 2), 1 defines a again after 3; 2 uses a (3's, the first); 3 defines a.
    const TBuildOrder order =
        PlanBuildOrder({facts({}, {"b"}), facts({"x"}, {}), facts({"b"}, {"a"}), facts({"a"}, {})});
    EXPECT_TRUE(order.Duplicates.empty());
    EXPECT_EQ(order.Sequence(), (std::vector<int>{1, 3, 2, 0}));

    const TBuildOrder twice = PlanBuildOrder({facts({"m"}, {}), facts({"n"}, {}), facts({"m", "n"}, {})});
    ASSERT_EQ(twice.Duplicates.size(), 2u);
    EXPECT_EQ(twice.Duplicates[0].Module, "m");
    EXPECT_EQ(twice.Duplicates[0].First, 0);
    EXPECT_EQ(twice.Duplicates[0].Again, 2);
    EXPECT_EQ(twice.Duplicates[1].First, 1);

    // A cycle leaves its sources for the end, in project order.
    const TBuildOrder cycle = PlanBuildOrder({facts({"p"}, {"q"}), facts({"q"}, {"p"}), facts({}, {})});
    EXPECT_EQ(cycle.Sequence(), (std::vector<int>{2, 0, 1}));
}
