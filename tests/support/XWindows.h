#pragma once
// Windows on the tests' X display, found and typed into through xdotool.
#include "platform/Process.h"

#include <string>
#include <vector>

namespace xwindows {

// The ids of the windows whose name matches the pattern.
inline std::vector<std::string> Find(const std::string& pattern)
{
    std::vector<std::string> ids;
    const std::string out = proc::RunAndCapture({"xdotool", "search", "--name", pattern}, 30000).Output;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        const std::string id = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!id.empty())
            ids.push_back(id);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return ids;
}

// Gives the window the focus, then presses the key through the server's test extension. Not in one
// "windowfocus W key K" call: key then goes to W, and when W loses the focus between the press and the
// release (a terminal that closes on the press) the release reaches W alone: the server keeps the key
// held down and repeats it into whatever window comes next.
inline void PressKey(const std::string& window, const std::string& key = "space")
{
    proc::RunAndCapture({"xdotool", "windowfocus", "--sync", window}, 30000);
    proc::RunAndCapture({"xdotool", "key", key}, 30000);
}

}  // namespace xwindows
