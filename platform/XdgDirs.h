#pragma once
// The per-user folders of the freedesktop conventions.
#include <string>

// The per-user folders of the freedesktop base-directory and user-dirs conventions. Results have no
// trailing "/".
namespace xdg {

std::string Home();        // $HOME, else the password database entry
std::string ConfigHome();  // $XDG_CONFIG_HOME when absolute, else ~/.config
std::string DataHome();    // $XDG_DATA_HOME when absolute, else ~/.local/share
std::string CacheHome();   // $XDG_CACHE_HOME when absolute, else ~/.cache

// $XDG_DATA_HOME/applications, created when missing (the menu of installed programs always exists).
std::string ApplicationsFolder();

// A folder of $XDG_CONFIG_HOME/user-dirs.dirs ("DESKTOP", "DOCUMENTS", ...), as xdg-user-dir gives it:
// the configured folder, else ~/Desktop for "DESKTOP" and the home folder for the others.
std::string UserDir(const std::string& name);

}  // namespace xdg
