// Measures the Console Emulator's path (program -> pseudo-terminal -> tarvik -> pipe -> client -> main
// thread) against the same program drained straight from a pseudo-terminal.
//   bench_console rate <tarvik> <program>            seconds until the run has ended, all output taken
//   bench_console rawrate <program>                   the same on a bare pseudo-terminal
//   bench_console roundtrip <tarvik> <program> <n>    median ms from typing 4 2 CR to the answer line
//   bench_console rawroundtrip <program> <n>          the same on a bare pseudo-terminal
#include "hosting/ConsoleWrapper.h"
#include "platform/MainThreadLoop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

static double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

static int Rate(const std::string& tarvik, const std::string& program)
{
    MainThreadLoop loop;
    TConsoleWrapper client(loop);
    client.WrapperFile = tarvik;
    client.ProgramFile = program;
    std::size_t bytes = 0;
    bool ended = false;
    client.OnOutput = [&](const std::string& text) { bytes += text.size(); };
    client.OnTerminate = [&](TConsoleWrapper&) { ended = true; };
    auto start = Clock::now();
    client.Start();
    loop.RunUntil([&] { return ended; }, std::chrono::minutes(2));
    std::printf("%zu %.4f\n", bytes, Seconds(Clock::now() - start));
    return ended ? 0 : 1;
}

static pid_t StartOnPty(const std::string& program, int& master)
{
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

static int RawRate(const std::string& program)
{
    auto start = Clock::now();
    int master;
    pid_t pid = StartOnPty(program, master);
    char buf[8192];
    std::size_t bytes = 0;
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes += static_cast<std::size_t>(n);
    }
    waitpid(pid, nullptr, 0);
    std::printf("%zu %.4f\n", bytes, Seconds(Clock::now() - start));
    return 0;
}

static int RoundTrip(const std::string& tarvik, const std::string& program, int rounds)
{
    MainThreadLoop loop;
    TConsoleWrapper client(loop);
    client.WrapperFile = tarvik;
    client.ProgramFile = program;
    std::string out;
    client.OnOutput = [&](const std::string& text) { out += text; };
    client.Start();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (!loop.RunUntil([&] { return out.size() >= 2 && out.compare(out.size() - 2, 2, "? ") == 0; },
                           std::chrono::seconds(10)))
            return 1;
        out.clear();
        auto start = Clock::now();
        for (const char* c : {"4", "2", "\r"})
            client.WriteInput(c);
        if (!loop.RunUntil([&] { return out.find("Got 42\r\n") != std::string::npos; }, std::chrono::seconds(10)))
            return 1;
        times.push_back(Seconds(Clock::now() - start) * 1000);
        out.erase(0, out.find("Got 42\r\n") + 8);
    }
    client.Stop();
    std::printf("%.4f\n", Median(times));
    return 0;
}

static int RawRoundTrip(const std::string& program, int rounds)
{
    int master;
    pid_t pid = StartOnPty(program, master);
    std::string out;
    char buf[4096];
    auto readUntil = [&](const std::string& what) {
        while (out.find(what) == std::string::npos) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return false;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    };
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (!readUntil("? "))
            return 1;
        out.clear();
        auto start = Clock::now();
        for (const char* c : {"4", "2", "\r"})
            (void)!write(master, c, 1);
        if (!readUntil("Got 42\r\n"))
            return 1;
        times.push_back(Seconds(Clock::now() - start) * 1000);
        out.erase(0, out.find("Got 42\r\n") + 8);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("%.4f\n", Median(times));
    return 0;
}

int main(int argc, char** argv)
{
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "rate")
        return Rate(a[1], a[2]);
    if (a.size() == 2 && a[0] == "rawrate")
        return RawRate(a[1]);
    if (a.size() == 4 && a[0] == "roundtrip")
        return RoundTrip(a[1], a[2], std::atoi(a[3].c_str()));
    if (a.size() == 3 && a[0] == "rawroundtrip")
        return RawRoundTrip(a[1], std::atoi(a[2].c_str()));
    std::fprintf(stderr, "usage: bench_console rate|rawrate|roundtrip|rawroundtrip ...\n");
    return 2;
}
