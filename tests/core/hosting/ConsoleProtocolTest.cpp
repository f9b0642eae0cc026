#include "hosting/ConsoleProtocol.h"
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace console;

TEST(ConsoleProtocol, CommandLineHasDescriptorsAndQuotedPaths)
{
    EXPECT_EQ(WrapperCommandLine("tarvik", 100, 104, 1500, "/work/prog", ""),
              "\"tarvik\" 100 104 1500 \"/work/prog\" ");
    EXPECT_EQ(WrapperCommandLine("tarvik", 3, 4, 5, "/my dir/prog", "-n 5"),
              "\"tarvik\" 3 4 5 \"/my dir/prog\" -n 5");
}

TEST(ConsoleProtocol, ArgumentsJoinAndSplitAsTheProgramSeesThem)
{
    auto a = ParseWrapperArguments({"100", "104", "1500", "/work/prog", "-n", "5"});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->inputFd, 100);
    EXPECT_EQ(a->outputFd, 104);
    EXPECT_EQ(a->controlFd, 1500);
    EXPECT_EQ(a->program, "/work/prog");
    EXPECT_EQ(a->parameters, " -n 5");
    EXPECT_EQ(ProgramArguments(*a), (std::vector<std::string>{"/work/prog", "-n", "5"}));

    // Velmo splits the parameter text with quotes grouping; the program then gets them re-split at blanks.
    auto split = proc::SplitParameters("x \"a b\"  \"\" y");
    EXPECT_EQ(split, (std::vector<std::string>{"x", "a b", "", "y"}));
    auto quoted = ParseWrapperArguments({"1", "2", "3", "/p", "a b"});
    ASSERT_TRUE(quoted);
    EXPECT_EQ(ProgramArguments(*quoted), (std::vector<std::string>{"/p", "a", "b"}));

    EXPECT_FALSE(ParseWrapperArguments({"1", "2", "3"}));
    EXPECT_FALSE(ParseWrapperArguments({"1", "x", "3", "/p"}));
    auto bare = ParseWrapperArguments({"1", "2", "3", "/p"});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->parameters, "");
}

TEST(ConsoleProtocol, InputEscapeSetsControlStateForItsKeyAndTheNextCharacter)
{
    InputDecoder d;
    std::vector<TypedKey> keys;
    const unsigned char stream[] = {'a', 0, 0x43, 7, 'c', 'b', 'c', 0, 0x41, 0x0F, 'x'};
    for (unsigned char b : stream)
        if (auto k = d.Feed(b))
            keys.push_back(*k);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[0].controlState, 0u);
    EXPECT_EQ(keys[1].virtualKey, 0x43);
    EXPECT_EQ(keys[1].controlState, 8u);  // left Ctrl
    EXPECT_EQ(TerminalBytes(keys[1]), "\x03");
    EXPECT_EQ(keys[2].character, 'b');
    EXPECT_EQ(keys[2].controlState, 8u);  // the pending state applies once more
    EXPECT_EQ(keys[3].controlState, 0u);
    EXPECT_EQ(TerminalBytes(keys[3]), "c");
    EXPECT_EQ(keys[4].controlState, 16u);  // Shift only: the character itself
    EXPECT_EQ(TerminalBytes(keys[4]), "x");
}

TEST(ConsoleProtocol, MessagesFromPeerAndLocalPostsAndAGonePeer)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    MessageQueue q;
    EXPECT_FALSE(q.Take(sv[0], std::chrono::milliseconds(10)));
    ASSERT_TRUE(PostMessage(sv[1], WM_CONSOLE_STOP));
    EXPECT_EQ(q.Take(sv[0]), WM_CONSOLE_STOP);
    q.Post(WM_CONSOLE_ENDED);
    EXPECT_EQ(q.Take(sv[0]), WM_CONSOLE_ENDED);
    close(sv[1]);
    EXPECT_FALSE(q.Take(sv[0]));  // the peer's end is told once
    EXPECT_TRUE(q.PeerGone());
    EXPECT_FALSE(q.Take(sv[0], std::chrono::milliseconds(20)));
    q.Post(WM_CONSOLE_STOPPED);
    EXPECT_EQ(q.Take(sv[0]), WM_CONSOLE_STOPPED);
    EXPECT_FALSE(PostMessage(sv[0], WM_CONSOLE_ENDED));  // no SIGPIPE, just a failed post
    close(sv[0]);
}
