#pragma once
#include <string>
#include <string_view>
#include <vector>

// What incremental builds remember of the files they made (objects, programs): the options each was made
// with, what each of its inputs held when the tool started, the made file's stamp right after, and what
// the tools printed while making it. A later build reuses the file only while all of that still holds, so
// that a source put back with an older time, or saved while it was being compiled, is compiled again.
// One small file per made file, in a folder of the user's cache.
class TBuildStamps {
public:
    explicit TBuildStamps(std::string folder = {});  // empty: $XDG_CACHE_HOME/velmo/build-stamps/

    // One input as it was when the tool that read it started: its name and the digest of its content.
    struct TInput {
        std::string File, Digest;
    };
    using TInputs = std::vector<TInput>;
    static std::string Digest(std::string_view content);
    // The digest of a file's content as it is now; a file that cannot be read has a digest of its own.
    static std::string FileDigest(const std::string& file);

    // The file is the one recorded with this signature, made from these inputs (digests taken now). Its
    // tools' texts, kept with it, go into *outputs.
    bool UpToDate(const std::string& file, const std::string& signature, const TInputs& inputs,
                  std::vector<std::string>* outputs = nullptr) const;
    // Records the file as it is now, with the inputs as they were before it was made, and the other files
    // the tool made with it (digests taken now): the file stays up to date only while those are unchanged.
    void Record(const std::string& file, const std::string& signature, const TInputs& inputs,
                const std::vector<std::string>& outputs = {}, const TInputs& made = {}) const;
    void Forget(const std::string& file) const;

    // The same for a text a tool prints instead of a file it makes (the analyser's report): kept under the
    // name given, and found only with this signature while its inputs are as they were.
    bool FindText(const std::string& name, const std::string& signature, const TInputs& inputs,
                  std::string& text) const;
    void KeepText(const std::string& name, const std::string& signature, const TInputs& inputs,
                  const std::string& text) const;

private:
    std::string StampFile(const std::string& file) const;
    std::string TextFile(const std::string& name) const;
    bool Find(const std::string& record, const std::string& header, std::vector<std::string>& outputs,
              TInputs* made = nullptr) const;
    void Keep(const std::string& record, const std::string& header, const std::vector<std::string>& outputs,
              const TInputs& made = {}) const;
    std::string m_folder;
};
