// Pseudo-terminals for programs run under the Console Emulator.
#include "platform/PseudoTerminal.h"

#include "platform/Descriptors.h"

#include <pty.h>
#include <stdlib.h>
#include <termios.h>

namespace pty {

bool Open(int rows, int cols, int eraseChar, int& master, int& slave)
{
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int m, s;
    if (::openpty(&m, &s, nullptr, nullptr, &ws) != 0)
        return false;
    termios tio{};
    if (::tcgetattr(s, &tio) == 0) {
        tio.c_cc[VERASE] = static_cast<cc_t>(eraseChar);
        ::tcsetattr(s, TCSANOW, &tio);
    }
    fdio::SetCloseOnExec(m);
    master = m;
    slave = s;
    return true;
}

}  // namespace pty

namespace pty {

std::string SlaveName(int master)
{
    char name[256];
    if (::ptsname_r(master, name, sizeof name) != 0)
        return std::string();
    return name;
}

}  // namespace pty
