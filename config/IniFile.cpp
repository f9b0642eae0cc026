// An INI document in memory, read and written as the file holds it.
#include "config/IniFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <string_view>

namespace {

// Names compare without regard to ASCII case: the indexes hold them lower-cased.
std::string Folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string_view Trim(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

void TIniFile::Parse(const std::string& text)
{
    Clear();
    Section* current = nullptr;
    size_t pos = 0;
    while (pos <= text.size()) {
        // Lines end in LF, CR LF or a lone CR (files written by old Macintosh tools).
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++pos;
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            std::string name(Trim(trimmed.substr(1, trimmed.size() - 2)));
            current = FindSectionMutable(name);
            if (!current)
                current = &AddSection(name);
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos || !current)
            continue;  // not a key line, or a key before any section
        std::string key(Trim(line.substr(0, eq)));
        if (key.empty())
            continue;
        if (current->KeyIndex.emplace(Folded(key), current->Entries.size()).second)
            current->Entries.push_back(Entry{key, std::string(line.substr(eq + 1))});
    }
}

std::string TIniFile::Text() const
{
    std::string out;
    for (const auto& s : m_sections) {
        out += '[';
        out += s.Name;
        out += "]\n";
        for (const auto& e : s.Entries) {
            out += e.Key;
            out += '=';
            out += e.Value;
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

const TIniFile::Section* TIniFile::FindSection(const std::string& section) const
{
    auto at = m_sectionIndex.find(Folded(section));
    return at == m_sectionIndex.end() ? nullptr : &m_sections[at->second];
}

TIniFile::Section& TIniFile::AddSection(const std::string& name)
{
    m_sectionIndex.emplace(Folded(name), m_sections.size());
    m_sections.push_back(Section{name, {}, {}});
    return m_sections.back();
}

void TIniFile::IndexKeys(Section& s)
{
    s.KeyIndex.clear();
    for (size_t i = 0; i < s.Entries.size(); ++i)
        s.KeyIndex.emplace(Folded(s.Entries[i].Key), i);
}

void TIniFile::IndexSections()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.emplace(Folded(m_sections[i].Name), i);
}

TIniFile::Section* TIniFile::FindSectionMutable(const std::string& section)
{
    return const_cast<Section*>(FindSection(section));
}

bool TIniFile::HasSection(const std::string& section) const
{
    return FindSection(section) != nullptr;
}

const std::string* TIniFile::Find(const std::string& section, const std::string& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    auto at = s->KeyIndex.find(Folded(key));
    return at == s->KeyIndex.end() ? nullptr : &s->Entries[at->second].Value;
}

bool TIniFile::HasKey(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

std::string TIniFile::Read(const std::string& section, const std::string& key, const std::string& fallback) const
{
    const std::string* v = Find(section, key);
    return v ? *v : fallback;
}

void TIniFile::Write(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = FindSectionMutable(section);
    if (!s)
        s = &AddSection(section);
    auto [at, added] = s->KeyIndex.emplace(Folded(key), s->Entries.size());
    if (added)
        s->Entries.push_back(Entry{key, value});
    else
        s->Entries[at->second].Value = value;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    Section* s = FindSectionMutable(section);
    if (!s)
        return;
    auto at = s->KeyIndex.find(Folded(key));
    if (at == s->KeyIndex.end())
        return;
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(at->second));
    IndexKeys(*s);
}

void TIniFile::EraseSection(const std::string& section)
{
    auto at = m_sectionIndex.find(Folded(section));
    if (at == m_sectionIndex.end())
        return;
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(at->second));
    IndexSections();
}

void TIniFile::ClearSection(const std::string& section)
{
    if (Section* s = FindSectionMutable(section)) {
        s->Entries.clear();
        s->KeyIndex.clear();
    }
}

std::vector<std::string> TIniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const auto& s : m_sections)
        names.push_back(s.Name);
    return names;
}

bool TIniFile::Load(std::string* error, bool* missing)
{
    Clear();
    std::string bytes;
    bool isMissing = false;
    if (!fsys::ReadFile(m_fileName, bytes, error, &isMissing, MaxFileBytes)) {
        if (missing)
            *missing = isMissing;
        return isMissing;
    }
    if (missing)
        *missing = false;
    Parse(bytes);
    return true;
}

bool TIniFile::Save(std::string* error) const
{
    return fsys::WriteFileAtomically(m_fileName, Text(), error);
}
