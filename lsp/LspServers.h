#pragma once
#include "lsp/LspClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// One language server per project folder: asked for a folder the first time, it starts one; closing the
// project shuts it down.
namespace lsp {

class TServers {
public:
    using TSpecFor = std::function<TServerSpec(const std::string& folder)>;
    explicit TServers(TSpecFor specFor) : m_specFor(std::move(specFor)) {}
    ~TServers() = default;  // each client shuts its server down

    // The folder's client, started when it is new; null when its server cannot be started.
    TClient* ForFolder(const std::string& folder, std::string* error = nullptr);
    void CloseFolder(const std::string& folder);
    size_t Count() const { return m_clients.size(); }

private:
    TSpecFor m_specFor;
    std::map<std::string, std::unique_ptr<TClient>> m_clients;
};

}  // namespace lsp
