#pragma once
// Waiting for a language-server client's replies as the window's thread does: on its wake descriptor.
#include "lsp/LspClient.h"
#include "platform/FdIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace lsptest {

// Dispatches until done() holds or timeoutMs has passed; false on the time-out.
inline bool DispatchUntil(lsp::TClient& client, const std::function<bool()>& done, int timeoutMs = 60000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        fdio::WaitReadable(client.WakeFd(), static_cast<int>(std::min<long long>(left.count(), 100)));
        client.Dispatch();
    }
    return true;
}

// Sends a request and waits for its reply.
inline lsp::TReply Ask(lsp::TClient& client, const std::string& method, nlohmann::json params, int timeoutMs = 60000)
{
    std::optional<lsp::TReply> reply;
    client.Request(method, std::move(params), [&](const lsp::TReply& r) { reply = r; });
    EXPECT_TRUE(DispatchUntil(client, [&] { return reply.has_value(); }, timeoutMs)) << method << " got no reply";
    return reply.value_or(lsp::TReply{});
}

}  // namespace lsptest
