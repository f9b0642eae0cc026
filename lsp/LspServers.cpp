#include "lsp/LspServers.h"

#include "platform/FileSystem.h"

namespace lsp {

TClient* TServers::ForFolder(const std::string& folder, std::string* error)
{
    const std::string key = fsys::IncludeTrailingSeparator(fsys::AbsolutePath(folder));
    if (auto it = m_clients.find(key); it != m_clients.end())
        return it->second.get();
    TServerSpec spec = m_specFor(key);
    spec.RootFolder = key;
    auto client = std::make_unique<TClient>(std::move(spec));
    if (!client->Start(error))
        return nullptr;
    return m_clients.emplace(key, std::move(client)).first->second.get();
}

void TServers::CloseFolder(const std::string& folder)
{
    const std::string key = fsys::IncludeTrailingSeparator(fsys::AbsolutePath(folder));
    if (auto it = m_clients.find(key); it != m_clients.end()) {
        it->second->Stop();
        m_clients.erase(it);
    }
}

}  // namespace lsp
