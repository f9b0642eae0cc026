#pragma once
#include <string>
#include <vector>

// The environment of a child process: NAME=value lines whose names compare without regard to ASCII case,
// and the block handed to process creation. There is no block until the list first changes, so a child of
// an untouched environment inherits the program's own.
class TEnvironment {
public:
    // Appends the calling process's environment as one update (lines starting with "=" are skipped).
    void LoadCurrent();
    // A line without "=" or starting with "=" is ignored; a line whose name exists replaces it in place.
    void Add(const std::string& line);
    std::string GetValue(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);
    void Remove(const std::string& name);

    void BeginUpdate() { ++m_updates; }
    void EndUpdate();

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool HasBlock() const { return !m_block.empty(); }
    // Every line followed by a zero byte, then one more zero byte.
    const std::vector<char>& Block() const { return m_block; }
    size_t BlockSize() const { return m_block.size(); }
    // Null-terminated pointers into the block, as process creation wants them; null without a block.
    const std::vector<char*>* Pointers() const { return HasBlock() ? &m_pointers : nullptr; }

private:
    int IndexOf(const std::string& name) const;
    void Changed();
    void Rebuild();

    std::vector<std::string> m_lines;
    std::vector<char> m_block;
    std::vector<char*> m_pointers;
    int m_updates = 0;
    bool m_pending = false;
};

// The toolchain's environment: PATH gets the tool folder in front (joined with ":"), LIBRARY_PATH the
// library folder unless withLibraryPath is false.
void PrepareToolEnvironment(TEnvironment& env, const std::string& binPath, const std::string& libPath,
                            bool withLibraryPath);
