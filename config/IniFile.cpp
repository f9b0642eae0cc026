#include "config/IniFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <string_view>

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
               return lower(x) == lower(y);
           });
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
    m_sections.clear();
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
            if (!current) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos || !current)
            continue;  // not a key line, or a key before any section
        std::string key(Trim(line.substr(0, eq)));
        if (key.empty())
            continue;
        bool known = std::any_of(current->Entries.begin(), current->Entries.end(),
                                 [&](const Entry& e) { return SameName(e.Key, key); });
        if (!known)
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
    for (const auto& s : m_sections)
        if (SameName(s.Name, section))
            return &s;
    return nullptr;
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
    for (const auto& e : s->Entries)
        if (SameName(e.Key, key))
            return &e.Value;
    return nullptr;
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
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (auto& e : s->Entries) {
        if (SameName(e.Key, key)) {
            e.Value = value;
            return;
        }
    }
    s->Entries.push_back(Entry{key, value});
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    Section* s = FindSectionMutable(section);
    if (!s)
        return;
    std::erase_if(s->Entries, [&](const Entry& e) { return SameName(e.Key, key); });
}

void TIniFile::EraseSection(const std::string& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return SameName(s.Name, section); });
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
    m_sections.clear();
    std::string bytes;
    bool isMissing = false;
    if (!fsys::ReadFile(m_fileName, bytes, error, &isMissing)) {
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
