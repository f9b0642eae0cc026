#pragma once
// An INI document in memory, read and written as the file holds it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// An INI document held in memory: sections in the order they first appeared, each with its keys in the
// order they first appeared. Section and key names compare without regard to ASCII case, as INI files
// always have. Parsing never fails: lines without "=" are dropped, a repeated section continues the first
// one, a repeated key keeps its first value. Values are kept byte for byte.
class TIniFile {
public:
    struct Entry {
        std::string Key;
        std::string Value;
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
        std::unordered_map<std::string, size_t> KeyIndex;  // lower-cased key -> position in Entries
    };

    TIniFile() = default;
    explicit TIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }

    void Parse(const std::string& text);
    std::string Text() const;  // sections as "[name]", key lines, an empty line after each section
    void Clear()
    {
        m_sections.clear();
        m_sectionIndex.clear();
    }

    bool HasSection(const std::string& section) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    // The key's value, or nullptr when it is absent.
    const std::string* Find(const std::string& section, const std::string& key) const;
    std::string Read(const std::string& section, const std::string& key, const std::string& fallback) const;
    void Write(const std::string& section, const std::string& key, const std::string& value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);
    // Deletes every key of the section but keeps the section in its place.
    void ClearSection(const std::string& section);
    std::vector<std::string> SectionNames() const;
    const Section* FindSection(const std::string& section) const;
    const std::vector<Section>& Sections() const { return m_sections; }

    // Loads the named file; a missing file gives an empty document. False with the reason when the file
    // exists but cannot be read or is larger than MaxFileBytes (the document is then empty).
    bool Load(std::string* error = nullptr, bool* missing = nullptr);
    // Writes the whole document to the named file through a temporary file and a rename.
    bool Save(std::string* error = nullptr) const;

    // Far beyond any real settings or project file; a larger one is refused rather than read for minutes.
    static constexpr size_t MaxFileBytes = 16u << 20;

private:
    Section* FindSectionMutable(const std::string& section);
    Section& AddSection(const std::string& name);
    static void IndexKeys(Section& s);
    void IndexSections();

    std::string m_fileName;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_sectionIndex;  // lower-cased name -> position in m_sections
};
