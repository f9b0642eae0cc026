#include "config/BuildPreferences.h"
#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <thread>

TEST(BuildPreferences, SectionOfItsOwnWithDefaultsForWhatIsMissingOrMalformed)
{
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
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
