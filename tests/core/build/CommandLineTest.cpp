#include "build/BuildSettings.h"
#include "build/CommandLine.h"

#include <gtest/gtest.h>

using Args = std::vector<std::string>;

TEST(CommandLine, PassThroughList)
{
    EXPECT_EQ(PassThroughList("-Wl", "  --stack 4096 \"two words\"  "), "-Wl,--stack,4096,\"two words\"");
    EXPECT_EQ(PassThroughList("-Wa", "-a -b"), "-Wa,-a,-b");
    EXPECT_EQ(PassThroughList("-Wp", "   "), "");
}

TEST(CommandLine, FileNamesStayOneArgumentWhateverTheyHold)
{
    const std::string odd = "/p/my \"odd\" näme -x.f";
    TCommandLine c("-c -Wl,\"a b\",c  ");
    c.AppendQuoted(odd).Append(" -o ").AppendQuoted("/t/out.o").Append(" \"\"");
    EXPECT_EQ(c.Text(), "-c -Wl,\"a b\",c  \"" + odd + "\" -o \"/t/out.o\" \"\"");
    EXPECT_EQ(c.Arguments(), (Args{"-c", "-Wl,a b,c", odd, "-o", "/t/out.o", ""}));
}

TEST(CommandLine, FormatKeepsThePieces)
{
    const auto c = TCommandLine::Format("-x %s \"%s\" 100%% %s",
                                        {TCommandLine("-a  -b"), TCommandLine::Verbatim("in put")});
    EXPECT_EQ(c.Text(), "-x -a  -b \"in put\" 100% ");
    EXPECT_EQ(c.Arguments(), (Args{"-x", "-a", "-b", "in put", "100%"}));
}

class BuildCommandsTest : public ::testing::Test {
protected:
    TBuildSettings settings;
    TBuildOptions options;
    TBuildCommands commands{settings, options};
};

TEST_F(BuildCommandsTest, DefaultTexts)
{
    options.DebugInformation = true;
    options.InitLocalZero = true;
    EXPECT_EQ(commands.Preprocess("/p/a.fpp", "/t/a.f").Text(), "-E   \"/p/a.fpp\" -o \"/t/a.f\"");
    EXPECT_EQ(commands.Analyse({"/t/a.f", "/p/b.f"}).Text(),
              "-nonovice -quiet -wrap=999  \"/t/a.f\" \"/p/b.f\"");
    EXPECT_EQ(commands.Compile("/p/b.f", "/t/b.s").Text(), "-S -g -finit-local-zero \"/p/b.f\" -o \"/t/b.s\"");
    EXPECT_EQ(commands.Assemble("/t/b.s", "/p/b.o").Text(), "-c  \"/t/b.s\" -o \"/p/b.o\"");
    EXPECT_EQ(commands.Link({"/p/a.o", "/p/b.o"}, "/p/proj").Text(), "  \"/p/a.o\" \"/p/b.o\" -o \"/p/proj\" ");
    EXPECT_EQ(commands.Link({"/p/a.o"}, "/p/proj").Arguments(), (Args{"/p/a.o", "-o", "/p/proj"}));
}

TEST_F(BuildCommandsTest, EveryOptionInItsPlace)
{
    options.GlobalOptions = "-O2";
    options.CompilerOptions = "-Wall";
    options.DollarOk = options.FreeForm = options.DebugInformation = options.InitLocalZero = true;
    options.PreprocessorOptions = "-DX=1 -DY";
    options.AnalyzerParameters = "-usage=none";
    options.AssemblerOptions = "-a -b";
    options.LinkerOptions = "--as-needed";
    options.Libraries = "-lm";
    EXPECT_EQ(commands.Preprocess("/p/a.fpp", "/t/a.f", "/p/").Text(),
              "-E -O2 -Wp,-DX=1,-DY -I\"/p/\" \"/p/a.fpp\" -o \"/t/a.f\"");
    EXPECT_EQ(commands.Analyse({"/t/a.f"}, {"/p/"}).Text(),
              "-source=free -include=\"/p/\" -nonovice -quiet -wrap=999 -usage=none \"/t/a.f\"");
    EXPECT_EQ(commands.Compile("/t/a.f", "/t/a.s", "/p/", "/m/").Text(),
              "-S -O2 -Wall -fdollar-ok -ffree-form -g -finit-local-zero -J\"/m/\" -I\"/m/\" -I\"/p/\" \"/t/a.f\" -o "
              "\"/t/a.s\"");
    // With assembler options the object's -o stays outside the -Wa list.
    EXPECT_EQ(commands.Assemble("/t/a.s", "/p/a.o").Text(), "-c -O2 -Wa,-a,-b \"/t/a.s\" -o \"/p/a.o\"");
    EXPECT_EQ(commands.Assemble("/t/a.s", "/p/a.o").Arguments(),
              (Args{"-c", "-O2", "-Wa,-a,-b", "/t/a.s", "-o", "/p/a.o"}));
    EXPECT_EQ(commands.Link({"/p/a.o"}, "/p/a").Text(), "-O2 -Wl,--as-needed \"/p/a.o\" -o \"/p/a\" -lm");
}
