#pragma once
#include <string>

class TDefaultConfig;

// Folders that Velmo works with but did not create (items 49..57 of section "Install"), resolved on demand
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

    // Item 49..57: the existing folder; a derived folder ends in "/". Empty when none exists.
    std::string GetPath(int item);

    static constexpr int FirstItem = 49;  // "Install Path"
    static constexpr int LastItem = 57;   // "Desktop Path"

private:
    std::string Derive(int item);

    TDefaultConfig& m_store;
    std::string m_executableFolder;
    std::string m_cache[LastItem - FirstItem + 1];
};

// Optional component files (items 40..48): the toolchain programs, manuals, help files and the translation
// tool. A component is installed exactly when GetFile gives a non-empty path.
class TVelmoExtension {
public:
    // paths is not owned and must outlive this object.
    TVelmoExtension(TDefaultConfig& store, TVelmoPath& paths);
    ~TVelmoExtension();
    TVelmoExtension(const TVelmoExtension&) = delete;
    TVelmoExtension& operator=(const TVelmoExtension&) = delete;

    // Item 40..48: the existing file, empty when the component is missing. 40 ftnchek, 41 gfortran and
    // 42 gdb are looked for in "Bin Path" first, then on PATH.
    std::string GetFile(int item);

    static constexpr int FirstItem = 40;  // "Analyzer Extension"
    static constexpr int LastItem = 48;   // "Parlex Extension"

private:
    std::string Derive(int item);

    TDefaultConfig& m_store;
    TVelmoPath& m_paths;
    std::string m_cache[LastItem - FirstItem + 1];
};

// The command-line format texts of the analyser, compiler and debugger (items 34..36, section "Advanced").
class TVelmoFormat {
public:
    explicit TVelmoFormat(TDefaultConfig& store);
    ~TVelmoFormat();  // writes back the non-empty ones
    TVelmoFormat(const TVelmoFormat&) = delete;
    TVelmoFormat& operator=(const TVelmoFormat&) = delete;

    // Item 34..36: the cached text, read again from the store while it is empty.
    std::string GetFormat(int item);

    static constexpr int FirstItem = 34;  // "Analyzer Format"
    static constexpr int LastItem = 36;   // "Debugger Format"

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
