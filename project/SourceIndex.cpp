// The projects' sources by the file they name.
#include "project/SourceIndex.h"

#include "platform/FileSystem.h"
#include "project/ProjectModel.h"

#include <algorithm>

std::string TSourceIndex::IdentityKey(const std::string& fileName)
{
    const auto id = fsys::IdentityOf(fileName);
    return id ? std::to_string(id->Device) + ":" + std::to_string(id->Inode) : std::string();
}

void TSourceIndex::Add(TSource* source)
{
    TKeys keys{source->FileName(), IdentityKey(source->FileName())};
    m_byName[keys.Name].push_back(source);
    if (!keys.Identity.empty())
        m_byIdentity[keys.Identity].push_back(source);
    m_keys[source] = std::move(keys);
}

void TSourceIndex::Drop(TMap& map, const std::string& key, const TSource* source)
{
    const auto list = map.find(key);
    if (list == map.end())
        return;
    std::erase(list->second, source);
    if (list->second.empty())
        map.erase(list);
}

void TSourceIndex::Remove(const TSource* source)
{
    const auto at = m_keys.find(source);
    if (at == m_keys.end())
        return;
    Drop(m_byName, at->second.Name, source);
    if (!at->second.Identity.empty())
        Drop(m_byIdentity, at->second.Identity, source);
    m_keys.erase(at);
}

void TSourceIndex::Clear()
{
    m_byName.clear();
    m_byIdentity.clear();
    m_keys.clear();
}

std::vector<TSource*> TSourceIndex::Find(const std::string& fileName) const
{
    std::vector<TSource*> found;
    if (const auto named = m_byName.find(fileName); named != m_byName.end())
        found = named->second;
    const std::string identity = IdentityKey(fileName);
    if (identity.empty())
        return found;
    if (const auto same = m_byIdentity.find(identity); same != m_byIdentity.end())
        for (TSource* source : same->second)
            if (std::find(found.begin(), found.end(), source) == found.end())
                found.push_back(source);
    return found;
}
