#pragma once
// The installation's folders and components as the settings name them, resolved when asked for.
#include "config/Items.h"

#include <string>

class TDefaultConfig;

// Folders that Velmo works with but did not create (Item::InstallPath..Item::DesktopPath, section "Install"), resolved on demand
// and remembered across runs through the configuration store. Every GetPath call checks the folder again,
// so a folder deleted while Velmo runs is derived anew. Destruction writes all nine back to the store.
class TVelmoPath {
public:
    // store: where the items live (the program passes *IniConfig). executableFolder: the folder that
    // "Install Path" derives to; empty means the running executable's folder (tests name another one).
    explicit TVelmoPath(TDefaultConfig& store, std::string executableFolder = std::string());
    ~TVelmoPath();
    TVelmoPath(const TVelmoPath&) = delete;
    TVelmoPath& operator=(const TVelmoPath&) = delete;

    // Item::InstallPath..Item::DesktopPath: the existing folder; a derived folder ends in "/". Empty when none exists.
    std::string GetPath(int item);

    static constexpr int FirstItem = Item::InstallPath;
    static constexpr int LastItem = Item::DesktopPath;

private:
    std::string Derive(int item);

    TDefaultConfig& m_store;
    std::string m_executableFolder;
    std::string m_cache[LastItem - FirstItem + 1];
};

// Optional component files (Item::AnalyzerExtension..Item::ParlexExtension): the toolchain programs, manuals, help files and the translation
// tool. A component is installed exactly when GetFile gives a non-empty path.
class TVelmoExtension {
public:
    // paths is not owned and must outlive this object.
    TVelmoExtension(TDefaultConfig& store, TVelmoPath& paths);
    ~TVelmoExtension();
    TVelmoExtension(const TVelmoExtension&) = delete;
    TVelmoExtension& operator=(const TVelmoExtension&) = delete;

    // Item::AnalyzerExtension..Item::ParlexExtension: the existing file, empty when the component is
    // missing. ftnchek, gfortran and gdb are looked for in "Bin Path" first, then on PATH.
    std::string GetFile(int item);

    static constexpr int FirstItem = Item::AnalyzerExtension;
    static constexpr int LastItem = Item::ParlexExtension;

private:
    std::string Derive(int item);

    TDefaultConfig& m_store;
    TVelmoPath& m_paths;
    std::string m_cache[LastItem - FirstItem + 1];
};

// The command-line format texts of the analyser, compiler and debugger (Item::AnalyzerFormat..Item::DebuggerFormat, section "Advanced").
class TVelmoFormat {
public:
    explicit TVelmoFormat(TDefaultConfig& store);
    ~TVelmoFormat();  // writes back the non-empty ones
    TVelmoFormat(const TVelmoFormat&) = delete;
    TVelmoFormat& operator=(const TVelmoFormat&) = delete;

    // Item::AnalyzerFormat..Item::DebuggerFormat: the cached text, read again from the store while it is empty.
    std::string GetFormat(int item);

    static constexpr int FirstItem = Item::AnalyzerFormat;
    static constexpr int LastItem = Item::DebuggerFormat;

private:
    TDefaultConfig& m_store;
    std::string m_cache[LastItem - FirstItem + 1];
};

// gfortran's own library folder (the folder of `<compiler> -print-libgcc-file-name`), with a trailing "/";
// empty when the compiler cannot be run. The answer is kept per compiler for the life of the process.
std::string CompilerLibraryFolder(const std::string& compiler);

// The program's objects, created by the start-up sequence right after the store, in this order, and
// destroyed in the same order before the store.
extern TVelmoPath* VelmoPath;
extern TVelmoExtension* VelmoExtension;
extern TVelmoFormat* VelmoFormat;
