// How many processors this process may keep busy.
#include "platform/Processors.h"

#include "platform/FileSystem.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sstream>
#include <thread>

namespace cpus {

namespace {

std::optional<long long> Number(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::optional<int> Quota(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    const long long whole = (quota + period - 1) / period;
    return static_cast<int>(std::clamp<long long>(whole, 1, 1 << 20));
}

// The cgroup folders from the process's own up to the hierarchy's top: "/a/b" gives "/a/b", "/a", "".
std::vector<std::string> Levels(std::string path)
{
    std::vector<std::string> levels;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    for (;;) {
        levels.push_back(path);
        if (path.empty())
            break;
        path.erase(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    }
    return levels;
}

std::string Read(const std::string& file)
{
    std::string text;
    return fsys::ReadFile(file, text, nullptr, nullptr, 4096) ? text : std::string();
}

void Lower(std::optional<int>& least, std::optional<int> quota)
{
    if (quota && (!least || *quota < *least))
        least = quota;
}

}  // namespace

std::vector<int> AllowedProcessors()
{
    // The mask grows until it holds every processor the kernel knows of.
    for (int count = 1024; count <= (1 << 16); count *= 2) {
        cpu_set_t* set = CPU_ALLOC(count);
        if (!set)
            return {};
        const size_t size = CPU_ALLOC_SIZE(count);
        CPU_ZERO_S(size, set);
        if (::sched_getaffinity(0, size, set) == 0) {
            std::vector<int> allowed;
            for (int cpu = 0; cpu < count; ++cpu)
                if (CPU_ISSET_S(cpu, size, set))
                    allowed.push_back(cpu);
            CPU_FREE(set);
            return allowed;
        }
        CPU_FREE(set);
        if (errno != EINVAL)
            return {};
    }
    return {};
}

std::optional<int> QuotaOfCpuMax(const std::string& text)
{
    const auto words = Words(text);
    if (words.empty() || words.size() > 2 || words[0] == "max")
        return std::nullopt;
    const auto quota = Number(words[0]);
    const auto period = words.size() == 2 ? Number(words[1]) : std::optional<long long>(100000);
    return quota && period ? Quota(*quota, *period) : std::nullopt;
}

std::optional<int> QuotaOfCfs(const std::string& quotaText, const std::string& periodText)
{
    const auto quota = Words(quotaText), period = Words(periodText);
    if (quota.size() != 1 || period.size() != 1)
        return std::nullopt;
    const auto q = Number(quota[0]), p = Number(period[0]);
    return q && p ? Quota(*q, *p) : std::nullopt;
}

std::optional<int> CgroupQuota(const std::string& rootFolder)
{
    const std::string root = fsys::IncludeTrailingSeparator(rootFolder);
    std::optional<int> least;
    std::istringstream lines(Read(root + "proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        // "hierarchy-id:controllers:path"; cgroup v2 is the one with id 0 and no controllers.
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string id = line.substr(0, first), controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (id == "0" && controllers.empty()) {
            for (const auto& level : Levels(path))
                Lower(least, QuotaOfCpuMax(Read(root + "sys/fs/cgroup" + level + "/cpu.max")));
            continue;
        }
        std::istringstream names(controllers);
        bool cpu = false;
        for (std::string name; std::getline(names, name, ',');)
            cpu = cpu || name == "cpu";
        if (!cpu)
            continue;
        for (const char* mount : {"sys/fs/cgroup/cpu,cpuacct", "sys/fs/cgroup/cpuacct,cpu", "sys/fs/cgroup/cpu"}) {
            if (!fsys::DirectoryExists(root + mount))
                continue;
            // Inside a container the hierarchy is mounted at the container's own cgroup, which the path
            // (the host's) does not name: its levels that are not there read nothing.
            for (const auto& level : Levels(path)) {
                const std::string folder = root + mount + level + "/";
                Lower(least, QuotaOfCfs(Read(folder + "cpu.cfs_quota_us"), Read(folder + "cpu.cfs_period_us")));
            }
            break;
        }
    }
    return least;
}

int UsableProcessorCount()
{
    int count = static_cast<int>(AllowedProcessors().size());
    if (count <= 0)
        count = static_cast<int>(std::thread::hardware_concurrency());
    if (const auto quota = CgroupQuota())
        count = std::min(count, *quota);
    return std::max(count, 1);
}

}  // namespace cpus
