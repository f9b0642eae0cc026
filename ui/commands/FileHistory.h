#pragma once
// The list of recently used files behind File > Reopen.
#include <functional>
#include <string>
#include <vector>

// The recently used files, most recent first, without duplicates (same file by name or inode). Names are
// kept as the bytes the file system gave, so that a name that is not valid UTF-8 still opens its file.
class TFileHistory {
public:
    const std::vector<std::string>& Names() const { return m_names; }
    bool Empty() const { return m_names.empty(); }

    // Puts an existing file (a folder for a history of folders) first (removing its earlier place); a missing file leaves the list unchanged.
    void Add(const std::string& fileName);
    void Remove(const std::string& fileName);
    void Clear();
    // The stored list as it was read: kept whole, in its order, without the existence check.
    void Assign(std::vector<std::string> names);

    // One entry of the Reopen menu.
    struct TEntry {
        int Position;         // index into Names()
        bool Project;         // a ".fpr" file: listed before the sources
        std::string Caption;  // "&0  /path/name.f"
    };
    // At most the first 36 names, projects first, each prefixed with its access key 0-9 then A-Z.
    std::vector<TEntry> MenuEntries() const;

    static bool IsProjectFile(const std::string& fileName);

    // Changes between these are told once, at the end (many files opened by one command).
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    // Told once after each change of the list.
    std::function<void()> OnChange;
    // A history of folders, not of files.
    bool OfFolders = false;

private:
    void Changed();
    std::vector<std::string> m_names;
    int m_updating = 0;
    bool m_changed = false;
};
