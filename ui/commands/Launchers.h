#pragma once
// The command lines of the programs that the Tools and Help menus start.
#include <string>
#include <vector>

// The programs the Tools and Help menus start, as argument vectors (never through a shell, except that the
// prompt runs the user's own shell).
namespace launch {

// The GNU project's pages of the manuals that Debian does not ship.
extern const char* const GfortranManualPage;
extern const char* const GdbManualPage;

// A terminal window running the user's shell ($SHELL, else /bin/sh); empty when there is no terminal.
std::vector<std::string> ShellPrompt();
// The desktop's file manager on the folder.
std::vector<std::string> FileManager(const std::string& folder);
// The first of the usual calculators found on PATH; empty when there is none.
std::vector<std::string> Calculator();
// The translation tool with the full path of Velmo's executable.
std::vector<std::string> Translator(const std::string& tool, const std::string& velmoExecutable);

// The donation notice in the user's language (Brazilian Portuguese for language 1046, else English).
std::string DonationNotice(int languageId);

}  // namespace launch
