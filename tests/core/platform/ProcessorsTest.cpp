// How many processors a build may keep busy: the affinity mask and cgroup quotas.
#include "platform/FileSystem.h"
#include "platform/Processors.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Processors, QuotaTextsOfBothCgroupVersions)
{
    const struct {
        const char* text;
        std::optional<int> quota;
    } cpuMax[] = {
        {"max 100000\n", std::nullopt},
        {"200000 100000\n", 2},
        {"150000 100000\n", 2},  // a part of a processor still needs one to run on
        {"50000 100000", 1},
        {"400000 50000\n", 8},
        {"300000\n", 3},         // the period left at its default
        {"", std::nullopt},
        {"-1 100000", std::nullopt},
        {"0 100000", std::nullopt},
        {"100000 0", std::nullopt},
        {"lots 100000", std::nullopt},
        {"100000 100000 7", std::nullopt},
    };
    for (const auto& c : cpuMax)
        EXPECT_EQ(cpus::QuotaOfCpuMax(c.text), c.quota) << c.text;

    const struct {
        const char *quota, *period;
        std::optional<int> result;
    } cfs[] = {
        {"-1\n", "100000\n", std::nullopt},
        {"250000\n", "100000\n", 3},
        {"100000", "100000", 1},
        {"", "100000", std::nullopt},
        {"100000", "", std::nullopt},
        {"x", "100000", std::nullopt},
    };
    for (const auto& c : cfs)
        EXPECT_EQ(cpus::QuotaOfCfs(c.quota, c.period), c.result) << c.quota << " / " << c.period;
}

TEST(Processors, TheSmallestQuotaOnTheWayUpTheHierarchyCounts)
{
    const std::string top = std::string(std::getenv("TMPDIR")) + "/cgroups/";
    const auto write = [&](const std::string& file, const std::string& text) {
        fsys::CreateDirectories(fsys::DirectoryOf(top + file));
        ASSERT_TRUE(fsys::WriteFileAtomically(top + file, text));
    };
    // Version 2: the process's own cgroup has none, its parent 3 processors, the one above 6.
    write("v2/proc/self/cgroup", "0::/box.slice/job.scope\n");
    write("v2/sys/fs/cgroup/box.slice/job.scope/cpu.max", "max 100000\n");
    write("v2/sys/fs/cgroup/box.slice/cpu.max", "300000 100000\n");
    write("v2/sys/fs/cgroup/cpu.max", "600000 100000\n");
    EXPECT_EQ(cpus::CgroupQuota(top + "v2"), 3);

    // Version 1, with another controller listed first, the cpu one under its other name, and the hierarchy
    // mounted at the container's own cgroup (the path, the host's, is not there).
    write("v1/proc/self/cgroup", "5:memory:/docker/abc\n3:cpuacct,cpu:/docker/abc\n");
    write("v1/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "150000\n");
    write("v1/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(cpus::CgroupQuota(top + "v1"), 2);
    write("v1/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n");
    EXPECT_EQ(cpus::CgroupQuota(top + "v1"), std::nullopt);

    // Nothing to read: no limit.
    EXPECT_EQ(cpus::CgroupQuota(top + "nowhere/"), std::nullopt);
}
