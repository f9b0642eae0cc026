#pragma once
#include <optional>
#include <string>
#include <vector>

// What a CMake build folder says about its targets, through CMake's file API: a query file asks for the
// code model at each configure, and the reply's JSON files describe every target.
struct TCMakeTarget {
    enum class TType { Executable, StaticLibrary, SharedLibrary, ModuleLibrary, ObjectLibrary, Other };
    std::string Name;
    TType Type = TType::Other;
    std::vector<std::string> Sources;    // absolute
    std::vector<std::string> Artifacts;  // absolute: the program or library file
    std::vector<std::string> Includes;   // absolute include folders of its compiles
};

// Asks for the code model in the next configure of buildFolder (the folder is made when missing).
bool WriteCodeModelQuery(const std::string& buildFolder, std::string* error = nullptr);

// The targets of the newest reply; empty with the reason in *error when there is none or it cannot be read.
std::optional<std::vector<TCMakeTarget>> ReadCodeModel(const std::string& buildFolder, std::string* error = nullptr);

// The newest reply index file of buildFolder; empty when CMake has written none.
std::string NewestReplyIndex(const std::string& buildFolder);
