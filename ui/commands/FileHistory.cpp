// The list of recently used files behind File > Reopen.
#include "ui/commands/FileHistory.h"

#include "app/ShellUtils.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr size_t MenuLength = 36;
}

bool TFileHistory::IsProjectFile(const std::string& fileName)
{
    if (fileName.size() < 4)
        return false;
    std::string ext = fileName.substr(fileName.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".fpr";
}

void TFileHistory::Add(const std::string& fileName)
{
    if (fileName.empty() || !(OfFolders ? fsys::DirectoryExists(fileName) : fsys::FileExists(fileName)))
        return;
    auto same = std::find_if(m_names.begin(), m_names.end(),
                             [&](const std::string& name) { return SameFile(name, fileName); });
    if (same != m_names.end())
        m_names.erase(same);
    m_names.insert(m_names.begin(), fileName);
    Changed();
}

void TFileHistory::Remove(const std::string& fileName)
{
    auto it = std::find(m_names.begin(), m_names.end(), fileName);
    if (it == m_names.end())
        return;
    m_names.erase(it);
    Changed();
}

void TFileHistory::Clear()
{
    if (m_names.empty())
        return;
    m_names.clear();
    Changed();
}

void TFileHistory::Assign(std::vector<std::string> names)
{
    std::erase(names, std::string());
    m_names = std::move(names);
    Changed();
}

std::vector<TFileHistory::TEntry> TFileHistory::MenuEntries() const
{
    std::vector<TEntry> projects, sources;
    for (size_t i = 0; i < m_names.size() && i < MenuLength; ++i) {
        const bool project = IsProjectFile(m_names[i]);
        (project ? projects : sources).push_back({int(i), project, m_names[i]});
    }
    projects.insert(projects.end(), sources.begin(), sources.end());
    char key = '0';
    for (TEntry& entry : projects) {
        // A "&" of the name is no access key.
        std::string name;
        for (char c : entry.Caption)
            name += c == '&' ? std::string("&&") : std::string(1, c);
        entry.Caption = std::string("&") + key + "  " + name;
        key = key == '9' ? 'A' : char(key + 1);
    }
    return projects;
}

void TFileHistory::EndUpdate()
{
    if (m_updating > 0 && --m_updating == 0 && m_changed) {
        m_changed = false;
        Changed();
    }
}

void TFileHistory::Changed()
{
    if (m_updating > 0) {
        m_changed = true;
        return;
    }
    if (OnChange)
        OnChange();
}
