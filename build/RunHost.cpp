#include "build/RunHost.h"

#include "build/TerminalWindow.h"
#include "hosting/ConsoleProtocol.h"
#include "hosting/PIFFile.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace runhost {

const char* const BatchFileName = "RunWith.sh";
const std::string BatchFileText = std::string("#!/bin/sh\n"
                                              "\"$@\"\n"
                                              "printf '\\n%s' '") +
                                  TTerminalWindow::EndedText +
                                  "'\n"
                                  "stty raw -echo 2>/dev/null; dd bs=1 count=1 >/dev/null 2>&1; stty sane 2>/dev/null\n"
                                  "exit\n";

std::string Q(const std::string& x)
{
    return "\"" + x + "\"";
}

static std::string WithParameters(std::string text, const std::string& parameters)
{
    if (!parameters.empty())
        text += " " + parameters;
    return text;
}

static void AppendParameters(std::vector<std::string>& argv, const std::string& parameters)
{
    for (auto& p : proc::SplitParameters(parameters))
        argv.push_back(p);
}

bool EnsureBatchFile(const std::string& installFolder, std::string* error)
{
    std::string path = fsys::IncludeTrailingSeparator(installFolder) + BatchFileName;
    if (fsys::FileExists(path))
        return true;
    if (!fsys::WriteFileAtomically(path, BatchFileText, error))
        return false;
    fsys::SetExecutable(path);
    return true;
}

std::string CommandInterpreter()
{
    // The program is handed over as "$0" "$@", which only the Bourne family of shells understands; a user
    // whose login shell is csh or fish still gets the program run, through /bin/sh.
    static const char* const kBourne[] = {"sh", "bash", "dash", "ash", "ksh", "mksh", "zsh", "yash", "busybox"};
    const char* shell = std::getenv("SHELL");
    if (!shell || shell[0] != '/')
        return "/bin/sh";
    const std::string name = fsys::FileNameOf(shell);
    for (const char* known : kBourne)
        if (name == known)
            return shell;
    return "/bin/sh";
}

std::string WritePifFile(const std::string& program, const std::string& parameters, std::string* error)
{
    std::string pif = fsys::ChangeExtension(program, ".pif");
    try {
        TPIFFile file(pif);
        std::string name = fsys::FileNameOf(program);
        file.SetProgram("./" + name);
        file.SetParameters(parameters);
        file.SetTitle(name);
        file.SetWorkingFolder("./");
        file.SetCloseOnExit(false);
        file.Save();
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return "";
    }
    if (!fsys::FileExists(pif)) {
        if (error)
            *error = pif + ": not written";
        return "";
    }
    return pif;
}

bool PifRunCommand(const std::string& pifFile, TRunCommand& command, std::string* error)
{
    std::string bytes;
    if (!fsys::ReadFile(pifFile, bytes, error))
        return false;
    TPIFFile pif(pifFile);
    std::string line = pif.GetNtCommand();
    if (line.empty())
        line = WithParameters(pif.GetProgram(), pif.GetParameters());
    std::vector<std::string> argv = proc::SplitParameters(line);
    if (argv.empty()) {
        if (error)
            *error = pifFile + ": names no program";
        return false;
    }
    std::string folder = pif.GetWorkingFolder();
    std::string base = fsys::DirectoryOf(fsys::AbsolutePath(pifFile));
    if (folder.rfind("./", 0) == 0)
        folder.erase(0, 2);
    command.workingFolder = folder.empty() ? base : (folder[0] == '/' ? folder : base + folder);
    // A program named relative to the working folder is started by its full path.
    std::string& program = argv[0];
    if (program.rfind("./", 0) == 0)
        program = fsys::IncludeTrailingSeparator(command.workingFolder) + program.substr(2);
    else if (program[0] != '/' && program.find('/') != std::string::npos)
        program = fsys::IncludeTrailingSeparator(command.workingFolder) + program;
    command.argv = argv;
    command.title = pif.GetTitle();
    command.holdOpen = !pif.GetCloseOnExit();
    return true;
}

bool HostCommand(Host host, const std::string& program, const std::string& parameters,
                 const std::string& installFolder, TRunCommand& command, std::string* error)
{
    command = TRunCommand{};
    command.workingFolder = fsys::DirectoryOf(program);
    command.title = fsys::FileNameOf(program);
    // A window that closed with the program would hide its output: it stays until a key is pressed.
    command.holdOpen = true;
    switch (host) {
    case Host::PifFile: {
        std::string pif = WritePifFile(program, parameters, error);
        if (!pif.empty()) {
            command.temporaryFile = pif;
            if (PifRunCommand(pif, command, error)) {
                command.text = Q(pif);
                return true;
            }
        }
        return HostCommand(Host::Direct, program, parameters, installFolder, command, nullptr);
    }
    case Host::BatchFile: {
        if (!EnsureBatchFile(installFolder, error))
            return false;
        std::string batch = fsys::IncludeTrailingSeparator(installFolder) + BatchFileName;
        command.text = WithParameters(Q(batch) + " " + Q(program), parameters);
        // Through sh, so that a batch file that lost its execute bit still runs; it waits for its key itself.
        command.argv = {"/bin/sh", batch, program};
        command.holdOpen = false;
        break;
    }
    case Host::Direct:
        command.text = WithParameters(Q(program), parameters);
        command.argv = {program};
        break;
    case Host::CommandInterpreter: {
        std::string shell = CommandInterpreter();
        command.text = WithParameters(Q(shell) + " -c " + Q(program), parameters);
        command.argv = {shell, "-c", "\"$0\" \"$@\"", program};
        break;
    }
    case Host::ConsoleEmulator:
        if (error)
            *error = "the Console Emulator runs through the console wrapper";
        return false;
    }
    AppendParameters(command.argv, parameters);
    return true;
}

TRunCommand DebugCommand(const std::string& debugger, const std::string& additional, const std::string& program)
{
    TRunCommand command;
    command.text = Q(debugger) + " " + additional + " " + Q("--exec=" + program) + " " + Q("--symbols=" + program);
    command.argv = {debugger};
    AppendParameters(command.argv, additional);
    command.argv.push_back("--exec=" + program);
    command.argv.push_back("--symbols=" + program);
    command.workingFolder = fsys::DirectoryOf(program);
    command.title = fsys::FileNameOf(debugger);
    return command;
}

}  // namespace runhost
