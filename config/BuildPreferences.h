#pragma once
#include <string>

class TIniFile;

// The build settings that are no item of the configuration table: section "Build" of the INI file, keys
// "Workers" (how many compile and assemble steps run at once; 0 or absent: one per processor core) and
// "Incremental" (1: a saved source whose object is up to date is not compiled again; the default).
struct TBuildPreferences {
    int Workers = 0;
    bool Incremental = true;

    static TBuildPreferences Read(const TIniFile& ini);
    void Write(TIniFile& ini) const;
    // Workers as a count: the number of processor cores for 0, at most 64.
    int WorkerCount() const;

    static constexpr const char* Section = "Build";
};
