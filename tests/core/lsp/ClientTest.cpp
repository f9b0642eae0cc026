// The client against servers that misbehave: out of order, silent, crashing, flooding, unframable.
#include "LspTestClient.h"
#include "tests/core/TestEnv.h"

#include <chrono>
#include <thread>

namespace {

using lsp::TClient;

struct FakeServer {
    std::string log;
    TClient client;

    explicit FakeServer(const std::string& mode, int timeoutMs = 30000, int shutdownWaitMs = 2000)
        : log(testenv::Scratch("lsp-" + mode) + "received.log"), client(Spec(mode, log, timeoutMs, shutdownWaitMs))
    {
        EXPECT_TRUE(client.Start());
    }

    static lsp::TServerSpec Spec(const std::string& mode, const std::string& log, int timeoutMs, int shutdownWaitMs)
    {
        lsp::TServerSpec spec;
        spec.Arguments = {"python3", VELMO_SOURCE_DIR "/tests/support/lsp_fake_server.py", mode, log};
        spec.RootFolder = testenv::Scratch("lsp-root");
        spec.RequestTimeoutMs = timeoutMs;
        spec.ShutdownWaitMs = shutdownWaitMs;
        spec.MaxInboxNotifications = 1000;
        return spec;
    }

    std::string Received() const { return testenv::FileText(log); }
};

TEST(LspClient, RepliesFindTheirRequestsInAnyOrderAndStrayRepliesAreDropped)
{
    FakeServer server("outoforder");
    std::vector<std::string> answered;
    for (const char* method : {"a/one", "a/two", "a/three"})
        server.client.Request(method, nullptr, [&answered, method](const lsp::TReply& r) {
            EXPECT_TRUE(r.Ok);
            EXPECT_EQ(r.Result["method"], method);
            answered.push_back(method);
        });
    ASSERT_TRUE(lsptest::DispatchUntil(server.client, [&] { return answered.size() == 3; }));
    EXPECT_EQ(answered, (std::vector<std::string>{"a/three", "a/two", "a/one"}));

    FakeServer madeUp("madeup");
    int calls = 0;
    madeUp.client.Request("b/one", nullptr, [&](const lsp::TReply& r) { ++calls; });
    ASSERT_TRUE(lsptest::DispatchUntil(madeUp.client, [&] { return calls > 0; }));
    // The repeated reply and the ones with ids nobody used reach no handler.
    const auto second = lsptest::Ask(madeUp.client, "b/two", nullptr);
    EXPECT_EQ(second.Result["method"], "b/two");
    EXPECT_EQ(calls, 1);
}

TEST(LspClient, AReplyThatNeverComesFailsTheRequestAndIsCancelled)
{
    FakeServer server("silent", 300);
    const auto started = std::chrono::steady_clock::now();
    const auto reply = lsptest::Ask(server.client, "c/never", nullptr);
    EXPECT_FALSE(reply.Ok);
    EXPECT_NE(reply.Error.find("did not answer"), std::string::npos) << reply.Error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(server.client.State(), TClient::EState::Ready);
    server.client.Stop();
    EXPECT_NE(server.Received().find("$/cancelRequest"), std::string::npos);
}

TEST(LspClient, ACrashedServerIsRestartedAndGetsTheOpenDocumentsAgain)
{
    FakeServer server("crash");
    server.client.OpenDocument("/p/a.f", "fortran", "      END\n");
    const auto first = lsptest::Ask(server.client, "d/opened", nullptr);
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.Result["opened"], nlohmann::json::array({"file:///p/a.f"}));

    const auto crashed = lsptest::Ask(server.client, "crash/now", nullptr);
    EXPECT_FALSE(crashed.Ok);
    EXPECT_NE(crashed.Error.find("ended"), std::string::npos) << crashed.Error;

    server.client.ChangeDocument("/p/a.f", "      STOP\n      END\n");
    const auto again = lsptest::Ask(server.client, "d/opened", nullptr);
    ASSERT_TRUE(again.Ok) << again.Error;
    EXPECT_EQ(again.Result["opened"], nlohmann::json::array({"file:///p/a.f"}));
    EXPECT_EQ(server.client.Restarts(), 1);
}

TEST(LspClient, ChangesGoAsTheServerAsksAndAnOpenedDocumentBringsItsText)
{
    using nlohmann::json;
    for (const std::string mode : {"incremental", "full"}) {
        FakeServer server(mode);
        server.client.OpenDocument("/p/a.f", "fortran", "      X = 1\n      END\n");
        ASSERT_TRUE(lsptest::Ask(server.client, "d/ready", nullptr).Ok);
        server.client.ChangeDocument("/p/a.f", "      X = 12\n      END\n");
        server.client.ChangeDocument("/p/a.f", "      X = 12\n      END\n");  // no change: nothing sent
        const auto reply = lsptest::Ask(server.client, "d/changes", nullptr);
        ASSERT_TRUE(reply.Ok) << reply.Error;
        const json& changes = reply.Result["changes"];
        ASSERT_EQ(changes.size(), 2u) << changes;
        // A server may read an opened file from disk: the page's text follows the didOpen at once.
        EXPECT_EQ(changes[0], json::array({{{"text", "      X = 1\n      END\n"}}})) << mode;
        if (mode == "incremental") {
            const json range = {{"start", {{"line", 0}, {"character", 11}}}, {"end", {{"line", 0}, {"character", 11}}}};
            EXPECT_EQ(changes[1], json::array({{{"range", range}, {"text", "2"}}}));
        } else {
            EXPECT_EQ(changes[1], json::array({{{"text", "      X = 12\n      END\n"}}}));
        }
    }
}

TEST(LspClient, AFloodOfNotificationsIsCappedAndRepliesStillArrive)
{
    FakeServer server("flood");
    size_t notifications = 0;
    server.client.SetNotificationHandler([&](const std::string& method, const nlohmann::json&) { ++notifications; });
    std::optional<lsp::TReply> reply;
    server.client.Request("e/flood", nullptr, [&](const lsp::TReply& r) { reply = r; });
    // Nobody dispatches while the server floods: the inbox stays bounded and the rest is dropped.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.client.DroppedNotifications() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(server.client.DroppedNotifications(), 0u);
    ASSERT_TRUE(lsptest::DispatchUntil(server.client, [&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->Ok);
    EXPECT_EQ(notifications + server.client.DroppedNotifications(), 20000u);
    EXPECT_EQ(server.client.State(), TClient::EState::Ready);
}

TEST(LspClient, AServerThatCannotBeFramedIsGivenUpAfterAFewRestarts)
{
    for (const char* mode : {"garbage", "huge"}) {
        FakeServer server(mode);
        ASSERT_TRUE(lsptest::DispatchUntil(server.client, [&] { return server.client.State() == TClient::EState::Failed; }))
            << mode;
        EXPECT_NE(server.client.FailureText().find("the server sent"), std::string::npos) << server.client.FailureText();
        EXPECT_EQ(server.client.Restarts(), 3) << mode;
        // Once given up, requests fail at once instead of waiting.
        const auto reply = lsptest::Ask(server.client, "f/late", nullptr, 5000);
        EXPECT_FALSE(reply.Ok);
        EXPECT_NE(reply.Error.find("does not work"), std::string::npos) << reply.Error;
    }
}

TEST(LspClient, StopShutsDownCleanlyAndEndsAServerThatWillNot)
{
    {
        FakeServer server("asks");
        ASSERT_TRUE(lsptest::Ask(server.client, "g/ready", nullptr).Ok);
        server.client.Stop();
        EXPECT_EQ(server.client.State(), TClient::EState::Stopped);
        const std::string received = server.Received();
        EXPECT_NE(received.find("shutdown\nexit\n"), std::string::npos) << received;
    }
    FakeServer stubborn("stubborn", 30000, 200);
    ASSERT_TRUE(lsptest::Ask(stubborn.client, "g/ready", nullptr).Ok);
    std::optional<lsp::TReply> pending;
    stubborn.client.Request("g/pending", nullptr, [&](const lsp::TReply& r) { pending = r; });
    const auto started = std::chrono::steady_clock::now();
    stubborn.client.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    stubborn.client.Dispatch();
    // The request either got its reply before the stop or fails with it: never left waiting.
    ASSERT_TRUE(pending.has_value());
    const auto late = lsptest::Ask(stubborn.client, "g/after", nullptr, 5000);
    EXPECT_FALSE(late.Ok);
}

TEST(LspClient, AMissingServerProgramIsToldAtStart)
{
    lsp::TServerSpec spec;
    spec.Arguments = {"velmo-no-such-language-server"};
    spec.RootFolder = testenv::Scratch("lsp-root");
    TClient client(spec);
    std::string error;
    EXPECT_FALSE(client.Start(&error));
    EXPECT_NE(error.find("not installed"), std::string::npos) << error;
    EXPECT_EQ(client.State(), TClient::EState::Failed);
}

}  // namespace
