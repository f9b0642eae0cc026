#pragma once
// How builds run: the build settings the driver reads from the store.
#include <string>

class TIniFile;

// How builds run, from items 204 "Workers" (how many compile and assemble steps run at once; 0: one per
// processor this process may keep busy) and 205 "Incremental" (a saved source whose object is up to date is
// not compiled again).
struct TBuildPreferences {
    int Workers = 0;
    bool Incremental = true;

    static TBuildPreferences Read(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    // Workers as a count, at most MaxWorkers; for 0 the processors of the CPU affinity, no more than the
    // cgroup's processor-time quota allows (not every core of the machine).
    int WorkerCount() const;

    static constexpr int MaxWorkers = 64;
};
