#pragma once
#include <functional>
#include <string>
#include <vector>

// What a build needs to know of a Fortran source without compiling it: the modules it defines, the
// modules it uses (intrinsic ones left out) and the files it includes, each with the line that names it.
struct TSourceFacts {
    struct TName {
        std::string Name;  // module names in lower case; include names as written
        int Line = 0;
        // A submodule's parent, whose submodule file (.smod) it reads. Submodules are named
        // "module@submodule", as the compiler names their files.
        bool Submodule = false;
    };
    std::vector<TName> Defines, Uses, Includes;
};

// Reads fixed-form (comment lines begin with C, c, * or !; statements from column 7) or free-form text
// ("!" comments, "&" continuation, ";" between statements).
// "#include" lines count as includes too, for sources that are preprocessed.
TSourceFacts ScanFortranSource(const std::string& text, bool freeForm);

// The file the compiler writes for a module or submodule defined, or reads for one used.
std::string ModuleFileName(const TSourceFacts::TName& module);

// Modules that come with the compiler and need no source of the project.
bool IsIntrinsicModule(const std::string& lowerName);

// The facts of a source file together with those of every file it includes, directly or through other
// included files: each include is looked for in the including file's folder, then in folders (with their
// trailing "/"). included gets the files found; complete is false when one could not be found or read.
// onRead, when given, gets each file read (the source first) with the text the facts were taken from.
using TScanReader = std::function<void(const std::string& file, const std::string& text)>;
TSourceFacts ScanSourceFile(const std::string& file, bool freeForm, const std::vector<std::string>& folders,
                            std::vector<std::string>& included, bool& complete, const TScanReader& onRead = {});
