#pragma once
// Tarvik's two forwarding threads around the pseudo-terminal that stands in for the hidden console.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Orders typed input and program output: while a chunk of typed bytes goes to the terminal the gate is
// shut, so the echo of those bytes and the output they cause reach Velmo after them.
class TOutputGate {
public:
    void Open();
    void Shut();
    void WaitOpen();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
};

class TConsoleHandler {
public:
    // master: the terminal's master side (non-blocking); input: bytes from Velmo; output: the pipe to Velmo.
    TConsoleHandler(int master, int input, int output);
    ~TConsoleHandler();

    // Waits until the terminal has nothing more to give (every holder of the terminal's other side has
    // closed it), as long as output keeps coming or Velmo is still taking it; gives up after a pause of
    // `idle` without either (a child of the program may hold the terminal for ever).
    void DrainOutput(std::chrono::milliseconds idle);

private:
    void WriteThread();
    void ReadOutputThread();
    bool TypeBytes(const char* bytes, size_t size);

    int m_master, m_input, m_output;
    int m_stop = -1;  // eventfd that ends both threads
    TOutputGate m_gate;
    std::atomic<std::uint64_t> m_forwarded{0};
    std::atomic<bool> m_writing{false};
    std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
    bool m_readDone = false;
    std::thread m_writeThread, m_readThread;
};
