#include "BuildFixture.h"
#include "config/Items.h"

#include "build/AnalyzeThread.h"
#include "build/BuildTexts.h"

using namespace std::chrono_literals;

namespace {

int Analyse(MainThreadLoop& loop, TAnalyzeThread& t)
{
    t.Resume();
    EXPECT_TRUE(loop.RunUntil([&] { return t.Finished(); }, 10s));
    return t.WaitFor();
}

}  // namespace

TEST(AnalyzeThread, ResultsAndCallbacks)
{
    struct Case {
        std::vector<std::string> lines;
        int result;
        bool failure;
        int errors, hits;
    } cases[] = {
        {{}, ResultNoOutput, true, 0, 0},
        {{"FTNCHEK Version 3.3 November 2004", "\"a.f\", line 1 col 7: Warning: w", "\"a.f\", line 2: Error: e"},
         ResultDone, false, 1, 1},
        {{"\"a.f\", line 1: Error: e", "\"a.f\", line 2 col 9x: Warning: w", "\"a.f\", line 3: Error: f"},
         ResultFailed, true, 1, 0},
    };
    for (const auto& c : cases) {
        MainThreadLoop loop;
        RecordingNotify notify;
        TAnalyzeThread t(&loop, &notify, nullptr);
        t.Lines = c.lines;
        bool failure = false, done = false;
        t.OnFailure = [&](TBaseThread&) { failure = true; };
        t.OnDone = [&](TBaseThread&) { done = true; };
        EXPECT_EQ(Analyse(loop, t), c.result);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(done, !c.failure);
        EXPECT_EQ(t.Errors(), c.errors);
        EXPECT_EQ(t.Hits(), c.hits);
        // The panel is resumed whenever it was suspended, also after a failure.
        EXPECT_EQ(notify.Begins, c.lines.empty() ? 0 : 1);
        EXPECT_EQ(notify.Ends, notify.Begins);
    }
}

TEST(AnalyzeThread, KeywordListsComeFromTheStore)
{
    TIniConfig config(std::string(std::getenv("TMPDIR")) + "/keywords.ini");
    config.WriteStrings(Item::WarningWords, {"WARN"});
    config.WriteStrings(Item::ErrorWords, {"FATAL"});
    MainThreadLoop loop;
    RecordingNotify notify;
    TAnalyzeThread t(&loop, &notify, &config);
    t.Lines = {"\"a.f\", line 1: Warnings: two", "\"a.f\", line 2: Fatal: bad", "\"a.f\", line 3: Error: unknown now"};
    EXPECT_EQ(Analyse(loop, t), ResultDone);
    ASSERT_EQ(notify.Messages.size(), 3u);
    EXPECT_EQ(notify.Messages[0].Kind, KindWarning);
    EXPECT_EQ(notify.Messages[1].Kind, KindError);
    EXPECT_EQ(notify.Messages[2].Text, "[] a.f(3): unknown now");
}

TEST(AnalyzeThread, StopEndsTheWork)
{
    MainThreadLoop loop;
    RecordingNotify notify;
    TAnalyzeThread t(&loop, &notify, nullptr);
    t.Lines.assign(100000, "\"a.f\", line 1: Warning: w");
    t.Resume();
    loop.RunUntil([&] { return notify.Messages.size() > 10; }, 10s);
    t.Stop();
    EXPECT_TRUE(loop.RunUntil([&] { return t.Finished(); }, 10s));
    EXPECT_EQ(t.WaitFor(), ResultStopped);
    EXPECT_LT(notify.Messages.size(), 100000u);
    EXPECT_EQ(notify.Ends, 1);
}

TEST(AnalyzeThread, ManyMessagesKeepTheirParentsAndEditors)
{
    // Each list line hangs under its header and names the editor active for that header, also where the
    // messages reach the window in several pieces.
    struct TreeNotify : RecordingNotify {
        std::vector<uintptr_t> Parents;
        uintptr_t Active = 0;
        MessageNode AddMessage(MessageNode parent, const TMessageRecord& record) override
        {
            Parents.push_back(reinterpret_cast<uintptr_t>(parent));
            return RecordingNotify::AddMessage(parent, record);
        }
        EditorHandle ActiveEditor() override { return reinterpret_cast<EditorHandle>(++Active); }
    };
    MainThreadLoop loop;
    TreeNotify notify;
    TAnalyzeThread t(&loop, &notify, nullptr);
    const int groups = 400;
    for (int i = 1; i <= groups; ++i) {
        const std::string where = "\"a.f\", line " + std::to_string(i);
        t.Lines.push_back(where + ": Warning in module M: Variables declared but never referenced:");
        t.Lines.push_back("    A" + std::to_string(i) + " B" + std::to_string(i));
    }
    EXPECT_EQ(Analyse(loop, t), ResultDone);
    ASSERT_EQ(notify.Messages.size(), 3u * groups);
    for (size_t i = 0; i < notify.Messages.size(); i += 3) {
        const std::string n = std::to_string(i / 3 + 1);
        EXPECT_EQ(notify.Parents[i], 0u);
        EXPECT_EQ(notify.Messages[i].Line, static_cast<int>(i / 3 + 1));
        for (size_t k = 1; k <= 2; ++k) {
            EXPECT_EQ(notify.Parents[i + k], i + 1) << i;  // RecordingNotify's node: the message's number
            EXPECT_EQ(notify.Messages[i + k].Text, (k == 1 ? "A" : "B") + n);
            EXPECT_EQ(notify.Messages[i + k].Editor, notify.Messages[i].Editor);
        }
    }
    EXPECT_EQ(notify.Active, static_cast<uintptr_t>(groups));
    EXPECT_EQ(notify.Begins, 1);
    EXPECT_EQ(notify.Ends, 1);
}

// What the driver makes of an analyser that prints garbage or nothing at all.
TEST_F(BuildTest, BrokenAnalyserOutput)
{
    struct Case {
        const char* script;
        TBuildText status;
    } cases[] = {
        {"printf '\\001\\377\\n\"x\", line 1 col 2z: Warning: y\\n'", BuildText::UnknownFailure},
        {"head -c 200000 /dev/urandom | tr -d '\\042'; printf '\"unterminated\\n'", BuildText::Analyzed},
        {"true", BuildText::AnalyzerFailure},
    };
    TestProject project(Src("g.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("g.f"), MainSource, true));
    for (const auto& c : cases) {
        const std::string fake = Root + "fake-analyser";
        fsys::WriteFileAtomically(fake, std::string("#!/bin/sh\n") + c.script + "\n");
        ::chmod(fake.c_str(), 0755);
        Settings.AnalyzerFile = fake;
        Notify = RecordingNotify();
        Build(project, BuildSteps::Analyze);
        EXPECT_EQ(Notify.Last(), c.status) << c.script;
    }
}

// A fixed-form line whose code runs past column 72 is silently cut by the compiler: Analyze names it, unless
// what stands there is a card's sequence number, and follows the line length of the compiler options.
TEST_F(BuildTest, AnalyzeNamesLinesWithTextPastTheLastColumn)
{
    const std::string source = "      PROGRAM CUT\n"
                               "      X = 1.0" + std::string(58, ' ') + "+ 2.0\n"  // line 2: code lost
                               "      PRINT *, X" + std::string(56, ' ') + "CUT00030\n"  // line 3: columns 73-80
                               "      END\n";
    TestProject project(Src("cut.fpr"));
    project.Sources.push_back(std::make_unique<TestSource>(Src("cut.f"), source, true));
    Build(project, BuildSteps::Analyze);
    std::vector<std::pair<int, std::string>> past;
    for (const auto& m : Notify.Messages)
        if (m.Text.find("past column") != std::string::npos)
            past.emplace_back(m.Line, m.Text);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0].first, 2);
    EXPECT_EQ(past[0].second, "[Warning] cut.f(2): Text past column 72 is ignored by the compiler");
    EXPECT_GE(Notify.LastHits, 1);

    Config->WriteString(Item::AdditionalCompilerOptionsParameters, "-ffixed-line-length-132");
    Notify = RecordingNotify();
    Build(project, BuildSteps::Analyze);
    for (const auto& m : Notify.Messages)
        EXPECT_EQ(m.Text.find("past column"), std::string::npos) << m.Text;
}
