#pragma once
// The hosts that "Run with" (Item::RunWith) offers for a built program, and the debugger's command. Each gives
// the command line text that the build step shows and compares, and beside it the argument vector that
// really runs, so that a file name with blanks or quotes is never parsed again.
#include <string>
#include <vector>

namespace runhost {

enum class Host { PifFile = 0, BatchFile = 1, Direct = 2, CommandInterpreter = 3, ConsoleEmulator = 4 };

struct TRunCommand {
    std::string text;               // e.g. "\"/p/RunWith.sh\" \"/p/prog\" a b"
    std::vector<std::string> argv;  // run inside a terminal window
    std::string workingFolder;      // the program's folder
    std::string title;              // the terminal window's title
    bool holdOpen = false;          // the window stays open after the program until a key is pressed
    std::string temporaryFile;      // a file the run made that the build removes afterwards (the PIF)
};

// x between double quotes.
std::string Q(const std::string& x);

// The batch file of Host::BatchFile, in the installation folder: runs its arguments, says that the program has
// ended and waits for a key without echo,
// then exits.
extern const char* const BatchFileName;  // "RunWith.sh"
extern const std::string BatchFileText;
// Writes the batch file when it does not exist (an existing one, perhaps edited by the user, is used as it
// is). False with the reason in *error when it cannot be written.
bool EnsureBatchFile(const std::string& installFolder, std::string* error = nullptr);

// The command interpreter of Host::CommandInterpreter: $SHELL, else /bin/sh.
std::string CommandInterpreter();

// Writes prog.pif beside the program (an existing one is the template) with program "./" + file name,
// the parameters, the file name as title, "./" as working folder and close-on-exit off. Returns its path,
// "" with the reason in *error when it cannot be written.
std::string WritePifFile(const std::string& program, const std::string& parameters, std::string* error = nullptr);
// How running a PIF file goes here: a terminal window with the PIF's title and working folder (relative
// to the PIF's folder) that stays open after the program while close-on-exit is off.
bool PifRunCommand(const std::string& pifFile, TRunCommand& command, std::string* error = nullptr);

// The command for every host but the Console Emulator. PifFile falls back to Direct when the PIF file
// cannot be written (its reason then lands in *error, the command is still usable); BatchFile writes the
// batch file when absent and fails (false) only when it cannot.
bool HostCommand(Host host, const std::string& program, const std::string& parameters,
                 const std::string& installFolder, TRunCommand& command, std::string* error = nullptr);

// The debugger's command: Q(debugger) + " " + the text "%s \"--exec=%s\"" of the additional parameters and
// the program, and the program again as the symbol file, since --exec alone loads no symbols.
TRunCommand DebugCommand(const std::string& debugger, const std::string& additional, const std::string& program);

}  // namespace runhost
