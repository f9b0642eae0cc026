#include "config/BuildPreferences.h"

#include "config/IniFile.h"
#include "config/IniTextForm.h"
#include "platform/Processors.h"

#include <algorithm>

TBuildPreferences TBuildPreferences::Read(const TIniFile& ini)
{
    TBuildPreferences p;
    // A value that is no number (or a negative one) leaves the default.
    if (const std::string* v = ini.Find(Section, "Workers"))
        if (const auto n = initext::ParseInt(*v); n && *n >= 0)
            p.Workers = *n;
    if (const std::string* v = ini.Find(Section, "Incremental"))
        if (const auto b = initext::ParseBool(*v))
            p.Incremental = *b;
    return p;
}

void TBuildPreferences::Write(TIniFile& ini) const
{
    ini.Write(Section, "Workers", initext::FormatInt(Workers));
    ini.Write(Section, "Incremental", initext::FormatBool(Incremental));
}

int TBuildPreferences::WorkerCount() const
{
    return std::clamp(Workers > 0 ? Workers : cpus::UsableProcessorCount(), 1, 64);
}
