#pragma once
// An exclusive advisory lock on a file.
#include <string>

// An exclusive advisory lock on a file, held until the object goes (or the process ends).
namespace fsys {

class TFileLock {
public:
    enum class TResult { Held, Taken, Failed };  // Taken: another process holds it

    TFileLock() = default;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    ~TFileLock();

    // Opens (creating it, mode 0600, never through a link) and locks path without waiting.
    TResult TryLock(const std::string& path);
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace fsys
