#pragma once
// Pseudo-terminals for programs run under the Console Emulator.
#include <string>

namespace pty {

// Opens a pseudo-terminal of rows x cols with eraseChar as its erase key. The master end is
// close-on-exec; the slave end is meant for a child's terminal. False when none can be had.
bool Open(int rows, int cols, int eraseChar, int& master, int& slave);

}  // namespace pty

namespace pty {

// The path of the terminal's slave end ("/dev/pts/N") for a program that opens it by name; empty when the
// master is no pseudo-terminal.
std::string SlaveName(int master);

}  // namespace pty
