#pragma once
// The projects' sources by the file they name.
#include <string>
#include <unordered_map>
#include <vector>

class TSource;

// The sources of every project by the file they name, so that finding the entries of a file takes one look
// at the disk for the name asked about instead of one for each entry. It answers as SameFile does: equal
// names, or names of one device and inode. Identities change behind the model's back (every atomic save
// makes a new inode), so the identities are only trusted while the index is kept up to date entry by
// entry; equal names always match.
class TSourceIndex {
public:
    void Add(TSource* source);
    void Remove(const TSource* source);
    void Clear();
    // The entries that name the same file as fileName, each once.
    std::vector<TSource*> Find(const std::string& fileName) const;

private:
    static std::string IdentityKey(const std::string& fileName);  // empty when the name names nothing
    struct TKeys {
        std::string Name, Identity;
    };
    using TMap = std::unordered_map<std::string, std::vector<TSource*>>;
    static void Drop(TMap& map, const std::string& key, const TSource* source);
    TMap m_byName, m_byIdentity;
    std::unordered_map<const TSource*, TKeys> m_keys;
};
