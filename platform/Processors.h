#pragma once
// How many processors this process may keep busy.
#include <optional>
#include <string>
#include <vector>

// How many processors this process may keep busy: those its CPU affinity allows (taskset, a container's
// cpuset), no more than its cgroup's processor-time quota (docker --cpus, systemd CPUQuota=) covers.
namespace cpus {

// The processors of the affinity mask, in ascending order; empty when it cannot be read.
std::vector<int> AllowedProcessors();

// The quota of a cgroup v2 "cpu.max" text ("150000 100000": 1.5 processors' time), or of cgroup v1's
// cpu.cfs_quota_us and cpu.cfs_period_us texts, in whole processors rounded up (at least 1). Empty for
// no limit ("max", a quota of -1) and for a text that is none of these.
std::optional<int> QuotaOfCpuMax(const std::string& text);
std::optional<int> QuotaOfCfs(const std::string& quota, const std::string& period);

// The smallest quota of this process's cgroup and of every cgroup above it, looked up under root (the
// file-system root: "/" but for tests), for cgroup v2 and v1 alike. Empty when none is set.
std::optional<int> CgroupQuota(const std::string& root = "/");

// The affinity's processor count capped by the cgroup quota; at least 1.
int UsableProcessorCount();

}  // namespace cpus
