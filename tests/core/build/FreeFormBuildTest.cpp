// Free-form sources with the real toolchain: built beside fixed-form ones in module order with their module
// files in the project's build folder, recompiled by what their modules' interfaces say, and checked by the
// compiler where the analyser reads only fixed form.
#include "BuildFixture.h"
#include "build/BuildTexts.h"
#include "config/Items.h"

namespace {

// The files each compile step of the last build ran on, in the order they started; with -fsyntax-only,
// those the checks ran on.
std::vector<std::string> ToolFiles(const std::vector<std::string>& commands, const std::string& mode)
{
    std::vector<std::string> files;
    for (const auto& c : commands)
        if (c.rfind(mode + " ", 0) == 0) {
            const auto end = mode == "-S" ? c.rfind("\" -o \"") : c.size() - 1;
            const auto start = c.rfind('/', end);
            files.push_back(c.substr(start + 1, end - start - 1));
        }
    return files;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

using Files = std::vector<std::string>;

// A fixed-form main program uses a free-form module whose function is in a submodule that uses a second,
// preprocessed, module.
const char* kMain = "      PROGRAM MAIN\n      USE GREETING\n      CALL GREET\n      PRINT *, TWICE(21)\n      END\n";
const char* kGreeting = "module greeting\n  implicit none\n  interface\n    module function twice(x) result(y)\n"
                        "      integer, intent(in) :: x\n      integer :: y\n    end function\n  end interface\n"
                        "contains\n  subroutine greet()\n    ! say hello\n    print '(a)', 'hello'\n"
                        "  end subroutine\nend module greeting\n";
const char* kImpl = "submodule (greeting) greeting_impl\n  use numbers\ncontains\n"
                    "  module function twice(x) result(y)\n    integer, intent(in) :: x\n    integer :: y\n"
                    "    y = TWO * x\n  end function\nend submodule greeting_impl\n";
const char* kNumbers = "#define TWO_VALUE 2\nmodule numbers\n  integer, parameter :: TWO = TWO_VALUE\nend module\n";

class FreeFormBuild : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        Settings.StampFolder = Root + "stamps";
    }
    TestSource& Add(TestProject& project, const std::string& name, const std::string& text)
    {
        project.Sources.push_back(std::make_unique<TestSource>(Src(name), text, true));
        return *project.Sources.back();
    }
    void BuildExpecting(TestProject& project, uint8_t steps, const TBuildText& last)
    {
        Notify = RecordingNotify();
        Build(project, steps);
        EXPECT_EQ(Notify.Last(), last) << Notify.Output;
    }
};

}  // namespace

TEST_F(FreeFormBuild, MixedProjectBuildsInModuleOrderAndRecompilesByInterface)
{
    Settings.Incremental = true;
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        Settings.Workers = workers;
        ::system(("rm -rf '" + Root + "src' '" + Root + "stamps'").c_str());
        fsys::CreateDirectories(Root + "src");
        // Project order is the reverse of what the modules need.
        TestProject project(Src("mixed.fpr"));
        Add(project, "main.f", kMain);
        Add(project, "impl.f90", kImpl);
        Add(project, "greeting.f90", kGreeting);
        Add(project, "numbers.F90", kNumbers);
        BuildExpecting(project, BuildSteps::Program, BuildText::Linked);
        const Files compiled = ToolFiles(Commands, "-S");
        if (workers == 1)
            EXPECT_EQ(compiled, (Files{"greeting.f90", "main.f", "numbers.F90", "impl.f90"}));
        else
            EXPECT_EQ(Sorted(compiled), (Files{"greeting.f90", "impl.f90", "main.f", "numbers.F90"}));
        EXPECT_EQ(RunProgram(Program), "hello\n          42\n");
        // The module files are in the project's build folder, none beside the sources.
        EXPECT_EQ(FilesIn(Src("mixed.build")),
                  (Files{"greeting.mod", "greeting.smod", "greeting@greeting_impl.smod", "numbers.mod"}));
        EXPECT_EQ(FilesIn(Root + "src"), (Files{"greeting.f90", "greeting.o", "impl.f90", "impl.o", "main.f",
                                                 "main.o", "mixed", "mixed.build", "mixed.fpr", "numbers.F90",
                                                 "numbers.o"}));
        // Each free-form source as free form, the upper-case ending through the preprocessor; the fixed-form
        // one as it always was.
        for (const auto& c : Commands) {
            const bool free = c.find(".f90\" -o") != std::string::npos || c.find(".F90\" -o") != std::string::npos;
            if (c.rfind("-S ", 0) != 0)
                continue;
            EXPECT_EQ(c.find("-ffree-form ") != std::string::npos, free) << c;
            EXPECT_EQ(c.find("-cpp ") != std::string::npos, c.find(".F90\" -o") != std::string::npos) << c;
            EXPECT_NE(c.find("-J\"" + Src("mixed.build/") + "\""), std::string::npos) << c;
        }

        BuildExpecting(project, BuildSteps::Program, BuildText::Linked);
        EXPECT_EQ(ToolFiles(Commands, "-S"), Files{});
        // A comment in a procedure's body: the module files stay as they were, so only that source compiles.
        std::string text = kGreeting;
        text.replace(text.find("say hello"), 9, "greet the user");
        fsys::WriteFileAtomically(Src("greeting.f90"), text);
        BuildExpecting(project, BuildSteps::Program, BuildText::Linked);
        EXPECT_EQ(ToolFiles(Commands, "-S"), Files{"greeting.f90"});
        EXPECT_EQ(RunProgram(Program), "hello\n          42\n");
        // A new procedure in the interface reaches the module's users and its submodule.
        text.replace(text.find("end module"), 0, "  subroutine bye()\n  end subroutine\n");
        fsys::WriteFileAtomically(Src("greeting.f90"), text);
        BuildExpecting(project, BuildSteps::Program, BuildText::Linked);
        EXPECT_EQ(Sorted(ToolFiles(Commands, "-S")), (Files{"greeting.f90", "impl.f90", "main.f"}));
        // The submodule's own body changes nothing that others read.
        text = kImpl;
        text.replace(text.find("y = TWO * x"), 11, "y = x * TWO");
        fsys::WriteFileAtomically(Src("impl.f90"), text);
        BuildExpecting(project, BuildSteps::Program, BuildText::Linked);
        EXPECT_EQ(ToolFiles(Commands, "-S"), Files{"impl.f90"});
    }
}

TEST_F(FreeFormBuild, ThePagesChosenFormAndTheOtherFixedEndingsReachTheBuild)
{
    TestProject project(Src("forms.fpr"));
    Add(project, "main.for", "      PROGRAM MAIN\n      CALL B\n      CALL C\n      CALL D\n      CALL E\n      END\n");
    Add(project, "b.f", "subroutine b\n  print '(a)', 'free in a .f'\nend subroutine b\n").Form = TSourceForm::Free;
    Add(project, "c.f90", "      SUBROUTINE C\n      PRINT '(A)', 'FIXED IN A .F90'\n      END\n").Form = TSourceForm::Fixed;
    Add(project, "d.ftn", "      SUBROUTINE D\n      PRINT '(A)', 'FTN'\n      END\n");
    Add(project, "e.f77", "      SUBROUTINE E\n      PRINT '(A)', 'F77'\n      END\n");
    for (const int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        Settings.Workers = workers;
        BuildExpecting(project, BuildSteps::Compile, BuildText::Linked);
        EXPECT_EQ(RunProgram(Program), "free in a .f\nFIXED IN A .F90\nFTN\nF77\n");
        // A form flag only where the chosen form differs from the name's; the analyser reads the fixed-form
        // sources only.
        const auto command = [&](const std::string& mode, const std::string& file) {
            for (const auto& c : Commands)
                if (c.rfind(mode, 0) == 0 && c.find(Src(file) + "\"") != std::string::npos)
                    return c;
            return std::string();
        };
        for (const auto& [file, flag] : std::vector<std::pair<std::string, std::string>>{
                 {"main.for", ""}, {"b.f", "-ffree-form "}, {"c.f90", "-ffixed-form "}, {"d.ftn", ""}, {"e.f77", ""}}) {
            const std::string compile = command("-S ", file);
            ASSERT_FALSE(compile.empty()) << file;
            EXPECT_EQ(compile.find("-ffree-form ") != std::string::npos, flag == "-ffree-form ") << compile;
            EXPECT_EQ(compile.find("-ffixed-form ") != std::string::npos, flag == "-ffixed-form ") << compile;
            EXPECT_EQ(command("-nonovice", file).empty(), file == "b.f") << file;
        }
    }
}

TEST_F(FreeFormBuild, FaultsOfTheModuleGraphAreClearMessages)
{
    Settings.Workers = 1;
    // Two sources define one module: an error naming both, and nothing is compiled.
    TestProject twice(Src("twice.fpr"));
    Add(twice, "one.f90", "module shared\nend module\n");
    Add(twice, "two.f90", "\nmodule shared\ninteger :: k\nend module\n");
    Add(twice, "main.f90", "program p\nuse shared\nend program\n");
    for (const uint8_t steps : {BuildSteps::Program, BuildSteps::Analyze}) {
        BuildExpecting(twice, steps, BuildText::ModuleDefinedTwice("shared in one.f90 and two.f90"));
        EXPECT_TRUE(Commands.empty()) << Commands.front();
        ASSERT_EQ(Notify.Messages.size(), 1u);
        EXPECT_EQ(Notify.Messages[0].Kind, KindError);
        EXPECT_EQ(Notify.Messages[0].FileName, Src("two.f90"));
        EXPECT_EQ(Notify.Messages[0].Text, "[Error] two.f90(2): Module defined twice: shared in one.f90 and two.f90");
    }

    // A module nobody defines: a warning at the use, every other source is built, and the compiler's own
    // error ends the build.
    TestProject missing(Src("missing.fpr"));
    Add(missing, "user.f90", "subroutine user\nuse nowhere\nend subroutine\n");
    Add(missing, "base.f90", "module base\nend module\n");
    Add(missing, "other.f90", "subroutine other\nuse base\nend subroutine\n");
    Notify = RecordingNotify();
    Build(missing, BuildSteps::Program);
    ASSERT_EQ(Notify.Last().Entry(), strToolFailed);
    EXPECT_EQ(Notify.Last().Arguments()[1], "user.f90");
    EXPECT_NE(Notify.Last().Arguments()[2].find("nowhere.mod"), std::string::npos);
    EXPECT_EQ(ToolFiles(Commands, "-S"), (Files{"base.f90", "other.f90", "user.f90"}));
    EXPECT_TRUE(fsys::FileExists(Src("other.o")));
    ASSERT_FALSE(Notify.Messages.empty());
    EXPECT_EQ(Notify.Messages[0].Text, "[Warning] user.f90(2): Module 'nowhere' is defined by no source of the project");
}

TEST_F(FreeFormBuild, AnalyzeChecksFreeFormWithTheCompilerAndFixedFormWithTheAnalyzer)
{
    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-Wconversion");
    TestProject project(Src("check.fpr"));
    Add(project, "main.f", "      PROGRAM MAIN\n      USE USER\n      CALL RUN\n      END\n");
    Add(project, "user.f90", "module user\n  use base\ncontains\n  subroutine run()\n    integer :: i\n"
                             "    i = 2.5 * k\n    print *, i\n  end subroutine\nend module\n");
    Add(project, "base.f90", "module base\n  integer :: k = 1\nend module\n");
    BuildExpecting(project, BuildSteps::Analyze, BuildText::Analyzed);
    // The analyser reads the fixed-form source alone; the compiler checks the free-form ones in module order.
    ASSERT_EQ(Programs.size(), 3u);
    EXPECT_NE(Programs[0].find("ftnchek"), std::string::npos);
    EXPECT_NE(Commands[0].find("main.f\""), std::string::npos);
    EXPECT_EQ(Commands[0].find(".f90"), std::string::npos);
    EXPECT_EQ(ToolFiles(Commands, "-fsyntax-only"), (Files{"base.f90", "user.f90"}));
    EXPECT_NE(Commands[2].find("-Wconversion "), std::string::npos);
    std::vector<TMessageRecord> checked;
    for (const auto& m : Notify.Messages)
        if (m.FileName == Src("user.f90"))
            checked.push_back(m);
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(checked[0].Kind, KindWarning);
    EXPECT_EQ(checked[0].Line, 6);

    // Compile says the same of that source, and checks nothing twice.
    BuildExpecting(project, BuildSteps::Compile, BuildText::Linked);
    EXPECT_TRUE(ToolFiles(Commands, "-fsyntax-only").empty());
    std::vector<TMessageRecord> compiled;
    for (const auto& m : Notify.Messages)
        if (m.FileName == Src("user.f90"))
            compiled.push_back(m);
    ASSERT_EQ(compiled.size(), checked.size());
    for (size_t i = 0; i < compiled.size(); ++i) {
        EXPECT_EQ(compiled[i].Text, checked[i].Text);
        EXPECT_EQ(compiled[i].Column, checked[i].Column);
    }

    // A syntax error fails the command, after every source was checked.
    Add(project, "bad.f90", "subroutine bad\n  x = (1\nend subroutine\n");
    Add(project, "last.f90", "subroutine last\nend subroutine\n");
    Notify = RecordingNotify();
    Build(project, BuildSteps::Analyze);
    EXPECT_EQ(Notify.Last().Entry(), strToolFailed);
    EXPECT_EQ(ToolFiles(Commands, "-fsyntax-only"), (Files{"base.f90", "user.f90", "bad.f90", "last.f90"}));
}
