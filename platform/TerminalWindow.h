#pragma once
#include <string>
#include <vector>

// Programs "started with their window shown" run inside a terminal window. The emulator is the one that
// VELMO_TERMINAL names, else xterm; it is waited for directly (both keep running until the program ends)
// and the program's arguments pass through sh -c '"$0" "$@"' so that none is ever re-parsed.
// Returns the argument vector that starts the terminal, or an empty one when no terminal is found.
std::vector<std::string> TerminalCommand(const std::vector<std::string>& program, const std::string& title);
