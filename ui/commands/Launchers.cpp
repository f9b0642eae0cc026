// The command lines of the programs that the Tools and Help menus start.
#include "ui/commands/Launchers.h"

#include "app/ShellUtils.h"
#include "build/TerminalWindow.h"
#include "platform/Process.h"

namespace launch {

const char* const GfortranManualPage = "https://gcc.gnu.org/onlinedocs/gfortran/";
const char* const GdbManualPage = "https://sourceware.org/gdb/current/onlinedocs/gdb/";

std::vector<std::string> ShellPrompt()
{
    const std::string terminal = TTerminalWindow::TerminalProgram();
    if (terminal.empty())
        return {};
    std::string shell = GetEnvVar("SHELL");
    if (shell.empty() || proc::FindExecutable(shell).empty())
        shell = "/bin/sh";
    return {terminal, "-e", shell};
}

std::vector<std::string> FileManager(const std::string& folder) { return {"xdg-open", folder}; }

std::vector<std::string> Calculator()
{
    static const char* const calculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                                              "qalculate-gtk", "qalculate-qt", "speedcrunch", "xcalc"};
    for (const char* name : calculators) {
        const std::string path = proc::FindExecutable(name);
        if (!path.empty())
            return {path};
    }
    return {};
}

std::vector<std::string> Translator(const std::string& tool, const std::string& velmoExecutable)
{
    return {tool, velmoExecutable};
}

std::string DonationNotice(int languageId)
{
    if (languageId == 1046)
        return "O Velmo \xC3\xA9 livre e feito por volunt\xC3\xA1rios.\r\n\r\n"
               "Se ele \xC3\xA9 \xC3\xBAtil para voc\xC3\xAA, ajude o projeto com uma doa\xC3\xA7\xC3\xA3o.\r\n\r\n"
               "Deseja abrir o site do projeto Velmo agora?";
    return "Velmo is free and made by volunteers.\r\n\r\n"
           "If it is useful to you, please help the project with a donation.\r\n\r\n"
           "Do you want to open the Velmo Project website now?";
}

}  // namespace launch
