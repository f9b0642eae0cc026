#pragma once
// The main window as the window benchmarks start it: a settings file of its own in the temporary folder,
// the installation objects, the window shown (offscreen unless a display is given).
#include "config/Config.h"
#include "config/VelmoPath.h"
#include "ui/frame/qt/FrmMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline void StartBenchWindow()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/";
    std::remove((folder + "velmo-bench.ini").c_str());
    IniConfig = new TIniConfig(folder + "velmo-bench.ini");
    VelmoPath = new TVelmoPath(*IniConfig, folder);
    VelmoExtension = new TVelmoExtension(*IniConfig, *VelmoPath);
    VelmoFormat = new TVelmoFormat(*IniConfig);
    frmMain = new TfrmMain;
    frmMain->show();
}

inline void EndBenchWindow()
{
    delete frmMain;
    delete VelmoFormat;
    delete VelmoExtension;
    delete VelmoPath;
    delete IniConfig;
}
