#include "config/BuildPreferences.h"
#include "config/IniFile.h"
#include "platform/Processors.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

TEST(BuildPreferences, SectionOfItsOwnWithDefaultsForWhatIsMissingOrMalformed)
{
    const int cores = cpus::UsableProcessorCount();
    struct Case {
        const char* Text;
        int Workers;
        bool Incremental;
    } cases[] = {
        {"", cores, true},
        {"[Build]\nWorkers=3\nIncremental=0\n", 3, false},
        {"[Build]\nWorkers=1\n", 1, true},  // one worker: the plain driver, not one per core
        {"[build]\nworkers=$10\n", 16, true},
        {"[Build]\nWorkers=many\nIncremental=yes\n", cores, true},
        {"[Build]\nWorkers=-2\n", cores, true},
        {"[Build]\nWorkers=100000\n", 64, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TIniFile ini;
        ini.Parse(c.Text);
        const auto p = TBuildPreferences::Read(ini);
        EXPECT_EQ(p.WorkerCount(), c.Workers);
        EXPECT_EQ(p.Incremental, c.Incremental);
    }
    TIniFile ini;
    TBuildPreferences{2, false}.Write(ini);
    EXPECT_EQ(ini.Text(), "[Build]\nWorkers=2\nIncremental=0\n\n");
    const auto back = TBuildPreferences::Read(ini);
    EXPECT_EQ(back.Workers, 2);
    EXPECT_FALSE(back.Incremental);
}

TEST(BuildPreferences, OnePerCoreMeansTheCoresTheProcessMayUse)
{
    // Two of the processors this test may run on, given to a child through its affinity.
    const auto allowed = cpus::AllowedProcessors();
    const auto quota = cpus::CgroupQuota();
    if (allowed.size() < 2 || (quota && *quota < 2))
        GTEST_SKIP() << "fewer than two processors to choose from";
    if (proc::FindExecutable("taskset").empty())
        GTEST_SKIP() << "taskset is not installed";
    const std::string two = std::to_string(allowed.front()) + "," + std::to_string(allowed.back());
    const auto run = proc::RunAndCapture({"taskset", "-c", two, VELMO_BIN_DIR "/worker_count"}, 30000);
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "2\n");
}
