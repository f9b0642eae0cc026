#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

// The language server's base protocol: each JSON message follows a header block that gives its length
// ("Content-Length: N\r\n\r\n"). The server is outside input, so the reader caps the header and the body
// and gives up on a stream it cannot frame instead of guessing where the next message starts.
namespace lsp {

std::string EncodeFrame(const nlohmann::json& message);

class TFrameReader {
public:
    static constexpr size_t DefaultMaxBody = 64u << 20;
    static constexpr size_t MaxHeader = 8192;

    explicit TFrameReader(size_t maxBody = DefaultMaxBody) : m_maxBody(maxBody) {}

    enum class EStatus { Message, NeedMore, Broken };

    void Feed(const char* data, size_t size);
    // The next whole message. A body that is not a JSON object is skipped (the framing still holds);
    // a header that cannot be read, or a body over the cap, breaks the stream for good.
    EStatus Next(nlohmann::json& message);

    const std::string& BrokenReason() const { return m_broken; }
    size_t Skipped() const { return m_skipped; }

private:
    EStatus Break(std::string why);

    size_t m_maxBody;
    std::string m_buffer;
    size_t m_pos = 0;
    size_t m_skipped = 0;
    std::string m_broken;
};

}  // namespace lsp
