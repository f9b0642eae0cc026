#pragma once
// The help page that lists the keys, made from the command table.
#include <string>

// The help's page of keys, made from the command table: every command that has a shortcut, under the menu
// (or context menu) that shows it, so the page always lists the keys the program has.
std::string KeysPageHtml();
