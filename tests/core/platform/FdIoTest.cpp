#include "platform/FdIo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Interrupts the test's thread with a signal whose handler does not restart calls, every millisecond
// for as long as it lives, so that every blocking call in between returns EINTR at least once.
class SignalStorm {
public:
    SignalStorm() : m_target(pthread_self())
    {
        struct sigaction sa {};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART
        sigaction(SIGUSR1, &sa, &m_old);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pthread_kill(m_target, SIGUSR1);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~SignalStorm()
    {
        m_stop = true;
        m_thread.join();
        sigaction(SIGUSR1, &m_old, nullptr);
    }

private:
    pthread_t m_target;
    struct sigaction m_old {};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe()
    {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
};

TEST(FdIo, CallsInterruptedBySignalsGoOn)
{
    SignalStorm storm;
    Pipe p;
    std::thread writer([&] {
        std::this_thread::sleep_for(100ms);
        ASSERT_EQ(::write(p.fd[1], "x", 1), 1);
    });
    char c = 0;
    EXPECT_EQ(fdio::Read(p.fd[0], &c, 1), 1);
    EXPECT_EQ(c, 'x');
    writer.join();

    // A wait with a time limit ends after that time, not sooner and not once per signal anew.
    const auto start = Clock::now();
    pollfd fds{p.fd[0], POLLIN, 0};
    EXPECT_EQ(fdio::Poll(&fds, 1, 300), 0);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 290ms);
    EXPECT_LT(took, 3s);
    EXPECT_FALSE(fdio::WaitReadable(p.fd[0], 50));

    // More than a pipe holds goes through whole, however often the writer is interrupted.
    const std::string big(1 << 20, 'b');
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = fdio::Read(p.fd[0], buf, sizeof buf)) > 0)
            got.append(buf, static_cast<size_t>(n));
    });
    EXPECT_TRUE(fdio::WriteAll(p.fd[1], big.data(), big.size()));
    ::close(p.fd[1]);
    p.fd[1] = -1;
    reader.join();
    EXPECT_EQ(got.size(), big.size());
}

TEST(FdIo, WritingToAGoneReaderFails)
{
    auto old = std::signal(SIGPIPE, SIG_IGN);
    Pipe p;
    ::close(p.fd[0]);
    p.fd[0] = -1;
    EXPECT_FALSE(fdio::WriteAll(p.fd[1], "abc", 3));
    EXPECT_EQ(errno, EPIPE);
    std::signal(SIGPIPE, old);
}

}  // namespace
