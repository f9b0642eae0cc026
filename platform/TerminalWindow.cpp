#include "platform/TerminalWindow.h"

#include "platform/ChildProcess.h"

#include <cstdlib>

std::vector<std::string> TerminalCommand(const std::vector<std::string>& program, const std::string& title)
{
    const char* chosen = std::getenv("VELMO_TERMINAL");
    const std::string terminal = chosen && *chosen ? chosen : "xterm";
    if (program.empty() || !CanExecute(terminal))
        return {};
    std::vector<std::string> argv{terminal, "-T", title.empty() ? program[0] : title, "-e",
                                  "sh",     "-c", "\"$0\" \"$@\""};
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}
