// How builds run.
#include "config/BuildPreferences.h"

#include "config/Config.h"
#include "config/IniFile.h"
#include "config/Items.h"
#include "platform/Processors.h"

#include <algorithm>

TBuildPreferences TBuildPreferences::Read(const TIniFile& ini)
{
    TBuildPreferences p;
    // A value that is no number (or a negative one) leaves the default.
    p.Workers = std::max(0, ReadItemFrom(ini, Item::BuildWorkers).AsInt());
    p.Incremental = ReadItemFrom(ini, Item::IncrementalBuilds).AsBool();
    return p;
}

void TBuildPreferences::Write(TIniFile& ini) const
{
    WriteItemTo(ini, Item::BuildWorkers, SettingValue(static_cast<int32_t>(Workers)));
    WriteItemTo(ini, Item::IncrementalBuilds, SettingValue(Incremental));
}

int TBuildPreferences::WorkerCount() const
{
    return std::clamp(Workers > 0 ? Workers : cpus::UsableProcessorCount(), 1, MaxWorkers);
}
