#pragma once
#include <string>
#include <vector>

// What incremental builds remember of the files they made (objects, programs): the options each was made
// with and the file's stamp right after, so that a later build can tell that the file on disk is still the
// one it made, made the same way. One small file per made file, in a folder of the user's cache.
class TBuildStamps {
public:
    explicit TBuildStamps(std::string folder = {});  // empty: $XDG_CACHE_HOME/velmo/build-stamps/

    // The file is the one recorded with this signature and newer than every input (all of which exist).
    bool UpToDate(const std::string& file, const std::string& signature, const std::vector<std::string>& inputs) const;
    void Record(const std::string& file, const std::string& signature) const;
    void Forget(const std::string& file) const;

    // The same for a text a tool prints instead of a file it makes (the analyser's report): kept in the
    // folder under the name given, and found only with this signature while it is newer than every input.
    bool FindText(const std::string& name, const std::string& signature, const std::vector<std::string>& inputs,
                  std::string& text) const;
    void KeepText(const std::string& name, const std::string& signature, const std::string& text) const;

private:
    std::string StampFile(const std::string& file) const;
    std::string TextFile(const std::string& name) const;
    std::string m_folder;
};
