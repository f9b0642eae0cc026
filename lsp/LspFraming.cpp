#include "lsp/LspFraming.h"

#include <charconv>

namespace lsp {

std::string EncodeFrame(const nlohmann::json& message)
{
    // Invalid UTF-8 in a document is replaced, not thrown on: one odd byte must not stop the client.
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void TFrameReader::Feed(const char* data, size_t size)
{
    if (!m_broken.empty())
        return;
    if (m_pos > 0 && m_pos * 2 >= m_buffer.size()) {
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(data, size);
}

TFrameReader::EStatus TFrameReader::Break(std::string why)
{
    m_broken = std::move(why);
    m_buffer.clear();
    m_pos = 0;
    return EStatus::Broken;
}

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

TFrameReader::EStatus TFrameReader::Next(nlohmann::json& message)
{
    for (;;) {
        if (!m_broken.empty())
            return EStatus::Broken;
        const std::string_view pending(m_buffer.data() + m_pos, m_buffer.size() - m_pos);
        const size_t end = pending.find("\r\n\r\n");
        if (end == std::string_view::npos) {
            if (pending.size() > MaxHeader)
                return Break("a header block longer than " + std::to_string(MaxHeader) + " bytes");
            return EStatus::NeedMore;
        }
        if (end > MaxHeader)
            return Break("a header block longer than " + std::to_string(MaxHeader) + " bytes");

        bool haveLength = false;
        size_t length = 0;
        std::string_view headers = pending.substr(0, end);
        while (!headers.empty()) {
            const size_t eol = headers.find("\r\n");
            const std::string_view line = headers.substr(0, eol);
            headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                return Break("a header line without a colon");
            if (!EqualsIgnoringCase(Trim(line.substr(0, colon)), "Content-Length"))
                continue;
            const std::string_view value = Trim(line.substr(colon + 1));
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || haveLength)
                return Break("an unreadable Content-Length");
            haveLength = true;
        }
        if (!haveLength)
            return Break("a message without a Content-Length");
        if (length > m_maxBody)
            return Break("a message of " + std::to_string(length) + " bytes, over the limit of " +
                         std::to_string(m_maxBody));
        const size_t bodyStart = end + 4;
        if (pending.size() - bodyStart < length)
            return EStatus::NeedMore;

        const std::string_view body = pending.substr(bodyStart, length);
        m_pos += bodyStart + length;
        message = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
        if (message.is_object())
            return EStatus::Message;
        ++m_skipped;
    }
}

}  // namespace lsp
