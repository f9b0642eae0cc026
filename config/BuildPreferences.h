#pragma once
#include <string>

class TIniFile;

// The build settings that are no item of the configuration table: section "Build" of the INI file, keys
// "Workers" (how many compile and assemble steps run at once; 0 or absent: one per processor this process
// may keep busy) and "Incremental" (1: a saved source whose object is up to date is not compiled again; the
// default).
struct TBuildPreferences {
    int Workers = 0;
    bool Incremental = true;

    static TBuildPreferences Read(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    // Workers as a count, at most 64; for 0 the processors of the CPU affinity, no more than the cgroup's
    // processor-time quota allows (not every core of the machine).
    int WorkerCount() const;

    static constexpr const char* Section = "Build";
};
