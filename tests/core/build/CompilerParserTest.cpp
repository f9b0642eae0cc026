#include "build/CompilerParser.h"
#include "platform/TextLines.h"

#include <gtest/gtest.h>

namespace {

std::vector<TCompilerMessage> Parse(const std::string& output)
{
    TCompilerParser parser;
    for (const auto& line : SplitLines(output))
        parser.ParseLine(line);
    parser.Finish();
    return parser.TakeMessages();
}

struct Expected {
    uint8_t Kind;
    std::string File;
    int Line, Column;
    std::string Text;
    std::vector<std::string> Details;
};

struct Case {
    const char* Name;
    std::string Output;  // as gfortran 12.2 printed it
    std::vector<Expected> Messages;
};

}  // namespace

TEST(CompilerParser, RealToolOutput)
{
    const std::string caret72 = "      |                                                                        1";
    const std::string ellipsis = "\xE2\x80\xA6";
    // The cut falls inside the euro sign at byte 4095: the whole sign goes.
    const std::string hugeSource = std::string(4095 - 14, '1') + "\xE2\x82\xAC" + std::string(1 << 20, '+');
    const std::string longText = "Syntax error in expression at (1) " + std::string(5000, 'y');
    const Case cases[] = {
        {"fixed-form errors, one locus each",
         "/tmp/gf/e1.f:3:72:\n\n    3 |       I = 1 +\n" + caret72 + "\nError: Syntax error in expression at (1)\n"
         "/tmp/gf/e1.f:4:72:\n\n    4 |       CALL FOO(I\n" + caret72 + "\nError: Syntax error in argument list at (1)\n",
         {{KindError, "/tmp/gf/e1.f", 3, 72, "[Error] e1.f(3): Syntax error in expression at (1)",
           {"    3 |       I = 1 +", caret72}},
          {KindError, "/tmp/gf/e1.f", 4, 72, "[Error] e1.f(4): Syntax error in argument list at (1)",
           {"    4 |       CALL FOO(I", caret72}}}},
        {"warning with its option",
         "/tmp/gf/w1.f:5:10:\n\n    5 |       I = X\n      |          1\nWarning: Possible change of value in "
         "conversion from REAL(4) to INTEGER(4) at (1) [-Wconversion]\n",
         {{KindWarning, "/tmp/gf/w1.f", 5, 10,
           "[Warning] w1.f(5): Possible change of value in conversion from REAL(4) to INTEGER(4) at (1) "
           "[-Wconversion]",
           {"    5 |       I = X", "      |          1"}}}},
        {"error in an INCLUDEd file, named as the INCLUDE line wrote it, without a source line",
         "inner.inc:1:72:\n\nError: Syntax error in expression at (1)\n",
         {{KindError, "inner.inc", 1, 72, "[Error] inner.inc(1): Syntax error in expression at (1)", {}}}},
        {"a missing module is fatal; the summary line is no message",
         "/tmp/gf/usem.f90:2:5:\n\n    2 | use nomod\n      |     1\nFatal Error: Cannot open module file "
         "\xE2\x80\x98nomod.mod\xE2\x80\x99 for reading at (1): No such file or directory\ncompilation terminated.\n",
         {{KindError, "/tmp/gf/usem.f90", 2, 5,
           "[Error] usem.f90(2): Cannot open module file \xE2\x80\x98nomod.mod\xE2\x80\x99 for reading at (1): No "
           "such file or directory",
           {"    2 | use nomod", "      |     1"}}}},
        {"a missing INCLUDE file: column 0 and an empty caret line",
         "/tmp/gf/e3.f:3:0:\n\n    3 |       INCLUDE 'missing.inc'\n      | \nFatal Error: Cannot open included "
         "file \xE2\x80\x98missing.inc\xE2\x80\x99\ncompilation terminated.\n",
         {{KindError, "/tmp/gf/e3.f", 3, 0,
           "[Error] e3.f(3): Cannot open included file \xE2\x80\x98missing.inc\xE2\x80\x99",
           {"    3 |       INCLUDE 'missing.inc'", "      |"}}}},
        {"two places in one message",
         "dup.f90:6:11:\n\n    5 |   use mm\n      |      2     \n    6 |   real :: v\n      |           1\n"
         "Error: Symbol \xE2\x80\x98v\xE2\x80\x99 at (1) conflicts with symbol from module \xE2\x80\x98mm\xE2\x80\x99,"
         " use-associated at (2)\n",
         {{KindError, "dup.f90", 6, 11,
           "[Error] dup.f90(6): Symbol \xE2\x80\x98v\xE2\x80\x99 at (1) conflicts with symbol from module "
           "\xE2\x80\x98mm\xE2\x80\x99, use-associated at (2)",
           {"    5 |   use mm", "      |      2", "    6 |   real :: v", "      |           1"}}}},
        {"the preprocessor's forms, with an include chain and a note",
         "In file included from /p/a.fpp:2:\n                 from /p/b.h:1,\n/p/c.h:1:2: error: #error boom\n"
         "/p/c.h:3:9: note: this is the location of the previous definition\n"
         "/p/pp.fpp:3:2:\n\n    3 |       END\n      |  1    ~~~   \nFatal Error: nothere.h: No such file or "
         "directory\n",
         {{KindError, "/p/c.h", 1, 2, "[Error] c.h(1): #error boom",
           {"In file included from /p/a.fpp:2:", "from /p/b.h:1,",
            "/p/c.h:3:9: note: this is the location of the previous definition"}},
          {KindError, "/p/pp.fpp", 3, 2, "[Error] pp.fpp(3): nothere.h: No such file or directory",
           {"    3 |       END", "      |  1    ~~~"}}}},
        {"the assembler",
         "bad.s: Assembler messages:\nbad.s:1: Error: no such instruction: `foo bar baz'\n",
         {{KindError, "bad.s", 1, 0, "[Error] bad.s(1): no such instruction: `foo bar baz'", {}}}},
        {"the compiler proper without a place",
         "f951: Fatal Error: Cannot open file \xE2\x80\x98/tmp/gf/pp.f\xE2\x80\x99\ncompilation terminated.\n"
         "gfortran: error: nothere.f: No such file or directory\n",
         {{KindError, "", -1, 0, "[Error] Cannot open file \xE2\x80\x98/tmp/gf/pp.f\xE2\x80\x99", {}},
          {KindError, "", -1, 0, "[Error] nothere.f: No such file or directory", {}}}},
        {"the linker: undefined references with and without debug lines, a double definition",
         "/usr/bin/ld: link.o: in function `MAIN__':\n/tmp/gf/link.f:2: undefined reference to `nothere_'\n"
         "/tmp/gf/link.f:3: undefined reference to `other_'\n"
         "/usr/bin/ld: b.o: in function `sub_':\nb.f:(.text+0x11): undefined reference to `gone_'\n"
         "/usr/bin/ld: link.o: in function `main':\n/tmp/gf/link.f:3: multiple definition of `main'; "
         "link.o:/tmp/gf/link.f:3: first defined here\n"
         "/usr/bin/ld: cannot find -lfoo: No such file or directory\n"
         "collect2: error: ld returned 1 exit status\n",
         {{KindError, "/tmp/gf/link.f", 2, 0, "[Error] link.f(2): undefined reference to `nothere_'",
           {"link.o: in function `MAIN__':"}},
          {KindError, "/tmp/gf/link.f", 3, 0, "[Error] link.f(3): undefined reference to `other_'",
           {"link.o: in function `MAIN__':"}},
          {KindError, "b.f", -1, 0, "[Error] b.f(): undefined reference to `gone_'", {"b.o: in function `sub_':"}},
          {KindError, "/tmp/gf/link.f", 3, 0,
           "[Error] link.f(3): multiple definition of `main'; link.o:/tmp/gf/link.f:3: first defined here",
           {"link.o: in function `main':"}},
          {KindError, "", -1, 0, "[Error] cannot find -lfoo: No such file or directory", {}}}},
        {"a linker warning with a place of its own: the text after the place is short",
         "/usr/bin/ld: warning: a.o:(.text+0x5): x\n/usr/bin/ld: warning: libm.so.9, needed by a.o, not found\n",
         {{KindWarning, "a.o", -1, 0, "[Warning] a.o(): x", {}},
          {KindWarning, "", -1, 0, "[Warning] libm.so.9, needed by a.o, not found", {}}}},
        {"two places far apart: a row of dots between the excerpts",
         "bd.f:9:72:\n\n    1 |       BLOCK DATA\n" + caret72.substr(0, 78) + "2\n......\n    9 |       BLOCK DATA\n" +
             caret72 + "\nError: Blank BLOCK DATA at (1) conflicts with prior BLOCK DATA at (2)\n",
         {{KindError, "bd.f", 9, 72, "[Error] bd.f(9): Blank BLOCK DATA at (1) conflicts with prior BLOCK DATA at (2)",
           {"    1 |       BLOCK DATA", caret72.substr(0, 78) + "2", "......", "    9 |       BLOCK DATA", caret72}}}},
        {"the linker: no main program, the start-up code's reference has no object name",
         "/usr/bin/ld: /usr/lib/gcc/x86_64-linux-gnu/12/../../../x86_64-linux-gnu/Scrt1.o: in function `_start':\n"
         "(.text+0x17): undefined reference to `main'\ncollect2: error: ld returned 1 exit status\n",
         {{KindError, "", -1, 0, "[Error] undefined reference to `main'",
           {"/usr/lib/gcc/x86_64-linux-gnu/12/../../../x86_64-linux-gnu/Scrt1.o: in function `_start':"}}}},
        {"a source line of 1 MB and a long kind line are kept, cut with a mark",
         "long.f90:3:0:\n\n    3 |   x = " + hugeSource + "\n      | \nError: " + longText + "\n",
         {{KindError, "long.f90", 3, 0, "[Error] long.f90(3): " + longText.substr(0, 4096 - 7) + ellipsis,
           {("    3 |   x = " + hugeSource).substr(0, 4095) + ellipsis, "      |"}}}},
        {"lines that fit no rule give nothing and break nothing",
         "/tmp/a.f:3:7:\n\n    3 | X\nsomething unexpected\nError: stray kind line\n"
         "GNU assembler version 2.40\n/tmp/a.f:9:1:\n" + std::string(100000, 'x') + "\nWarning: after a huge line\n"
         "/tmp/a.f:12:3:\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto got = Parse(c.Output);
        EXPECT_EQ(got.size(), c.Messages.size());
        if (got.size() != c.Messages.size())
            continue;  // the other rows still report
        for (size_t i = 0; i < got.size(); ++i) {
            const auto& g = got[i].Record;
            const auto& e = c.Messages[i];
            EXPECT_EQ(g.Kind, e.Kind) << i;
            EXPECT_EQ(g.FileName, e.File) << i;
            EXPECT_EQ(g.Line, e.Line) << i;
            EXPECT_EQ(g.Column, e.Column) << i;
            EXPECT_EQ(g.Text, e.Text) << i;
            EXPECT_EQ(got[i].Details, e.Details) << i;
        }
    }
}
