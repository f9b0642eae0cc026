// The base protocol's framing, fed the way a pipe delivers it and the way a hostile server might.
#include "lsp/LspFraming.h"
#include "lsp/LspUris.h"

#include <gtest/gtest.h>

namespace {

using lsp::TFrameReader;

std::vector<nlohmann::json> ReadAll(TFrameReader& reader, TFrameReader::EStatus& last)
{
    std::vector<nlohmann::json> messages;
    nlohmann::json message;
    while ((last = reader.Next(message)) == TFrameReader::EStatus::Message)
        messages.push_back(message);
    return messages;
}

TEST(LspFraming, MessagesSurviveAnySplitOfTheStream)
{
    const std::string stream = lsp::EncodeFrame({{"id", 1}, {"text", "gr\xc3\xbc\xc3\x9f"}}) +
                               "content-length: 9\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n"
                               "{\"id\": 2}";
    for (size_t piece : {size_t(1), size_t(7), stream.size()}) {
        TFrameReader reader;
        std::vector<nlohmann::json> messages;
        TFrameReader::EStatus last{};
        for (size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));
            for (auto& m : ReadAll(reader, last))
                messages.push_back(m);
        }
        ASSERT_EQ(messages.size(), 2u) << "pieces of " << piece;
        EXPECT_EQ(messages[0]["text"], "gr\xc3\xbc\xc3\x9f");
        EXPECT_EQ(messages[1]["id"], 2);
        EXPECT_EQ(last, TFrameReader::EStatus::NeedMore);
    }
}

TEST(LspFraming, BodiesThatAreNotObjectsAreSkippedAndTheStreamGoesOn)
{
    TFrameReader reader;
    const std::string stream = "Content-Length: 2\r\n\r\n[]Content-Length: 5\r\n\r\n{oops"
                               "Content-Length: 9\r\n\r\n{\"id\": 3}";
    reader.Feed(stream.data(), stream.size());
    TFrameReader::EStatus last{};
    const auto messages = ReadAll(reader, last);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["id"], 3);
    EXPECT_EQ(reader.Skipped(), 2u);
}

TEST(LspFraming, UnframableStreamsBreakForGood)
{
    const struct {
        const char* name;
        std::string stream;
    } cases[] = {
        {"no length", "Content-Type: x\r\n\r\n{}"},
        {"words for a length", "Content-Length: twelve\r\n\r\n{}"},
        {"a negative length", "Content-Length: -2\r\n\r\n{}"},
        {"two lengths", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}"},
        {"a line without a colon", "hello\r\n\r\n{}"},
        {"a body over the cap", "Content-Length: 1025\r\n\r\n"},
        {"a length past any number", "Content-Length: 99999999999999999999999999\r\n\r\n"},
        {"an endless header", std::string(TFrameReader::MaxHeader + 1, 'a')},
    };
    for (const auto& c : cases) {
        TFrameReader reader(1024);
        reader.Feed(c.stream.data(), c.stream.size());
        TFrameReader::EStatus last{};
        EXPECT_TRUE(ReadAll(reader, last).empty()) << c.name;
        EXPECT_EQ(last, TFrameReader::EStatus::Broken) << c.name;
        EXPECT_FALSE(reader.BrokenReason().empty()) << c.name;
        const std::string more = lsp::EncodeFrame({{"id", 1}});
        reader.Feed(more.data(), more.size());
        EXPECT_TRUE(ReadAll(reader, last).empty()) << c.name << ": nothing after the break is trusted";
    }
}

TEST(LspUris, PathsComeBackOnlyFromPlainFileUrisInsideTheProject)
{
    const std::string odd = "/work/my proj/a%b#c.f90";
    EXPECT_EQ(lsp::FileUri(odd), "file:///work/my%20proj/a%25b%23c.f90");
    EXPECT_EQ(lsp::PathOfFileUri(lsp::FileUri(odd)), odd);

    const struct {
        const char* uri;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///p/src/a.f", "/p/src/a.f"},
        {"file://localhost/p/a.f90", "/p/a.f90"},
        {"file:///p/src/../a.f", "/p/a.f"},
        {"file:///p/../etc/passwd", std::nullopt},
        {"file:///p/%2e%2e/etc/passwd", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"file:///pother/a.f", std::nullopt},
        {"file:///p", std::nullopt},
        {"file://server/p/a.f", std::nullopt},
        {"http://x/p/a.f", std::nullopt},
        {"file:///p/a%00.f", std::nullopt},
        {"file:///p/a%4.f", std::nullopt},
        {"file:///p/a.f?x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lsp::ProjectPathOfUri(c.uri, "/p/"), c.path) << c.uri;
}

}  // namespace
