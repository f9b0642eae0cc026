// The installation's folders and components as the settings name them, resolved when asked for.
#include "config/VelmoPath.h"

#include "config/Config.h"
#include "config/IniFile.h"
#include "config/Items.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"

#include <functional>
#include <map>
#include <mutex>

TVelmoPath* VelmoPath = nullptr;
TVelmoExtension* VelmoExtension = nullptr;
TVelmoFormat* VelmoFormat = nullptr;

namespace {

std::string SubFolder(const std::string& parent, const char* name)
{
    return parent.empty() ? std::string() : fsys::IncludeTrailingSeparator(parent) + name + "/";
}

std::string FileIn(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string() : fsys::IncludeTrailingSeparator(folder) + name;
}

// Data that Velmo ships: <install>/<name>/ beside the program as in the build folder, else, for an
// installation by the file-system conventions (<prefix>/bin/velmo), <prefix>/share/velmo/<name>/.
std::string ShippedFolder(const std::string& install, const char* name)
{
    std::string own = SubFolder(install, name);
    if (own.empty() || fsys::DirectoryExists(own))
        return own;
    const std::string folder = fsys::IncludeTrailingSeparator(install);
    const std::string bin = "/bin/";
    if (folder.size() < bin.size() || folder.compare(folder.size() - bin.size(), bin.size(), bin) != 0)
        return own;
    std::string shared = SubFolder(folder.substr(0, folder.size() - bin.size() + 1) + "share/velmo", name);
    return fsys::DirectoryExists(shared) ? shared : own;
}

// The translation tool records where it is installed in a per-user settings file of its own.
std::string ParlexInstallFolder()
{
    TIniFile settings(xdg::ConfigHome() + "/velmo/parlex.ini");
    if (!settings.Load())
        return {};
    return fsys::IncludeTrailingSeparator(settings.Read("Parlex", "InstallPath", ""));
}

// Steps shared by folders and files: the cache while it names something that exists, then the store's
// value, then the derived one; what does not exist leaves the cache empty.
std::string Resolve(std::string* cache, TDefaultConfig& store, int item, bool (*exists)(const std::string&),
                    const std::function<std::string()>& derive)
{
    if (!cache->empty() && exists(*cache))
        return *cache;
    *cache = store.ReadValue(item).AsString();
    if (!cache->empty() && exists(*cache))
        return *cache;
    // derive may resolve other items first; it never touches this one.
    std::string derived = derive();
    *cache = !derived.empty() && exists(derived) ? derived : std::string();
    return *cache;
}

void LoadCache(TDefaultConfig& store, int first, int last, std::string* cache)
{
    for (int item = first; item <= last; ++item)
        cache[item - first] = store.ReadValue(item).AsString();
}

void StoreCache(TDefaultConfig& store, int first, int last, const std::string* cache, bool skipEmpty)
{
    for (int item = first; item <= last; ++item)
        if (!skipEmpty || !cache[item - first].empty())
            store.WriteValue(item, SettingValue(cache[item - first]));
}

}  // namespace

std::string CompilerLibraryFolder(const std::string& compiler)
{
    static std::mutex lock;
    static std::map<std::string, std::string> answers;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = answers.find(compiler); it != answers.end())
        return it->second;
    std::string folder;
    proc::RunResult r = proc::RunAndCapture({compiler, "-print-libgcc-file-name"}, 10000);
    if (r.ExitCode == 0) {
        std::string file = r.Output.substr(0, r.Output.find('\n'));
        // A bare "libgcc.a" is the driver's way of saying it does not know.
        if (!file.empty() && file[0] == '/')
            folder = fsys::DirectoryOf(file);
    }
    answers[compiler] = folder;
    return folder;
}

// ---- TVelmoPath --------------------------------------------------------------------------------------

TVelmoPath::TVelmoPath(TDefaultConfig& store, std::string executableFolder)
    : m_store(store), m_executableFolder(std::move(executableFolder))
{
    LoadCache(m_store, FirstItem, LastItem, m_cache);
}

TVelmoPath::~TVelmoPath()
{
    StoreCache(m_store, FirstItem, LastItem, m_cache, false);
}

std::string TVelmoPath::GetPath(int item)
{
    if (item < FirstItem || item > LastItem)
        return {};
    return Resolve(&m_cache[item - FirstItem], m_store, item, fsys::DirectoryExists, [&] { return Derive(item); });
}

std::string TVelmoPath::Derive(int item)
{
    switch (item) {
    case Item::InstallPath:
        return fsys::IncludeTrailingSeparator(m_executableFolder.empty()
                                                  ? fsys::DirectoryOf(fsys::ExecutablePath())
                                                  : fsys::AbsolutePath(m_executableFolder));
    case Item::LanguagePath: return ShippedFolder(GetPath(Item::InstallPath), "Lang");
    case Item::BinPath: {
        // An installation that carries its own toolchain, else the folder of the compiler driver on PATH.
        std::string own = SubFolder(GetPath(Item::InstallPath), "Bin");
        if (!own.empty() && fsys::DirectoryExists(own))
            return own;
        return fsys::DirectoryOf(proc::FindExecutable("gfortran"));
    }
    case Item::LibPath: {
        std::string own = SubFolder(GetPath(Item::InstallPath), "Lib");
        if (!own.empty() && fsys::DirectoryExists(own))
            return own;
        std::string compiler = FileIn(GetPath(Item::BinPath), "gfortran");
        if (compiler.empty() || !fsys::FileExists(compiler))
            compiler = proc::FindExecutable("gfortran");
        return compiler.empty() ? std::string() : CompilerLibraryFolder(compiler);
    }
    case Item::TempPath: {
        std::string env = fsys::TempFolderFromEnvironment();
        if (!env.empty())
            return env;
        // Not the installation's Tmp/: an installed program's folder is a system folder.
        return fsys::FallbackTempFolder();
    }
    case Item::DocPath: return ShippedFolder(GetPath(Item::InstallPath), "Doc");
    case Item::StartMenuPath:
    case Item::ProgramsGroupPath: return fsys::IncludeTrailingSeparator(xdg::ApplicationsFolder());
    case Item::DesktopPath: return fsys::IncludeTrailingSeparator(xdg::UserDir("DESKTOP"));
    }
    return {};
}

// ---- TVelmoExtension ---------------------------------------------------------------------------------

TVelmoExtension::TVelmoExtension(TDefaultConfig& store, TVelmoPath& paths) : m_store(store), m_paths(paths)
{
    LoadCache(m_store, FirstItem, LastItem, m_cache);
}

TVelmoExtension::~TVelmoExtension()
{
    StoreCache(m_store, FirstItem, LastItem, m_cache, false);
}

std::string TVelmoExtension::GetFile(int item)
{
    if (item < FirstItem || item > LastItem)
        return {};
    return Resolve(&m_cache[item - FirstItem], m_store, item, fsys::FileExists, [&] { return Derive(item); });
}

std::string TVelmoExtension::Derive(int item)
{
    // A toolchain program of the installation's own Bin folder, else the one on PATH.
    auto tool = [this](const char* name) {
        std::string own = FileIn(m_paths.GetPath(Item::BinPath), name);
        if (!own.empty() && !proc::FindExecutable(own).empty())
            return own;
        return proc::FindExecutable(name);
    };
    // A manual shipped in the installation's Doc folder, else where the Debian package puts it.
    auto document = [this](const char* shipped, const char* system) {
        std::string own = FileIn(m_paths.GetPath(Item::DocPath), shipped);
        if (!own.empty() && fsys::FileExists(own))
            return own;
        return system ? std::string(system) : std::string();
    };
    switch (item) {
    case Item::AnalyzerExtension: return tool("ftnchek");
    case Item::CompilerExtension: return tool("gfortran");
    case Item::DebuggerExtension: return tool("gdb");
    case Item::FtnchekManualExtension: return document("Ftnchek/index.html", "/usr/share/doc/ftnchek/html/index.html");
    case Item::G77ManualExtension: return document("Gfortran/index.html", nullptr);
    case Item::GDBManualExtension: return document("GDB/index.html", nullptr);
    case Item::HelpExtension: return document("Help/index.html", nullptr);
    case Item::TutorialExtension: return document("Tutorial/index.html", nullptr);
    case Item::ParlexExtension: {
        std::string own = FileIn(m_paths.GetPath(Item::InstallPath), "parlex");
        if (!own.empty() && fsys::FileExists(own))
            return own;
        std::string registered = ParlexInstallFolder();
        return registered.empty() ? registered : registered + "parlex";
    }
    }
    return {};
}

// ---- TVelmoFormat ------------------------------------------------------------------------------------

TVelmoFormat::TVelmoFormat(TDefaultConfig& store) : m_store(store)
{
    LoadCache(m_store, FirstItem, LastItem, m_cache);
}

TVelmoFormat::~TVelmoFormat()
{
    StoreCache(m_store, FirstItem, LastItem, m_cache, true);
}

std::string TVelmoFormat::GetFormat(int item)
{
    if (item < FirstItem || item > LastItem)
        return {};
    std::string& cache = m_cache[item - FirstItem];
    if (cache.empty())
        cache = m_store.ReadValue(item).AsString();
    return cache;
}
