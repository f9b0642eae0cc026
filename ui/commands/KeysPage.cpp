// The help page that lists the keys, made from the command table.
#include "ui/commands/KeysPage.h"

#include "ui/commands/CommandTable.h"

#include <set>
#include <string_view>
#include <vector>

namespace {

// "&Save &All" -> "Save All"; "&&" stays one "&".
std::string Plain(std::string_view caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        if (caption[i] == '&')
            ++i;
        text += caption[i];
    }
    return text;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The commands of a menu and of its submenus, in menu order.
void Collect(const TMenuDef& menu, std::vector<const TCommandDef*>& into)
{
    for (std::string_view item : menu.Items) {
        const bool opens = !item.empty() && item.back() == '>';
        const std::string_view id = opens ? item.substr(0, item.size() - 1) : item;
        if (const TCommandDef* command = FindCommand(id))
            into.push_back(command);
        if (opens)
            if (const TMenuDef* sub = FindMenu(SubMenuTable(), id))
                Collect(*sub, into);
    }
}

void Section(std::string& html, const std::string& title, const std::vector<const TCommandDef*>& commands,
             std::set<std::string_view>& listed)
{
    std::string rows;
    for (const TCommandDef* command : commands) {
        if (command->Shortcut.empty() || !listed.insert(command->Id).second)
            continue;
        rows += "<tr><td><kbd>" + Escaped(command->Shortcut) + "</kbd></td><td>" + Escaped(Plain(command->Caption)) +
                "</td><td>" + Escaped(command->Hint) + "</td></tr>\n";
    }
    if (rows.empty())
        return;
    html += "<h2>" + Escaped(title) + "</h2>\n<table>\n<tr><th>Key</th><th>Command</th><th>What it does</th></tr>\n" +
            rows + "</table>\n";
}

}  // namespace

std::string KeysPageHtml()
{
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Keys - Velmo Help</title>\n"
        "<link rel=\"stylesheet\" href=\"../velmo.css\">\n</head>\n<body>\n"
        "<p class=\"nav\"><a href=\"index.html\">Help contents</a> | <a href=\"troubleshooting.html\">"
        "Troubleshooting</a> | <a href=\"../Tutorial/index.html\">Fortran tutorial</a></p>\n"
        "<h1>Keys</h1>\n<p>Every key of a Velmo command, by menu. <kbd>Alt</kbd> with a menu's underlined letter "
        "opens that menu. In an editor page the usual editing keys work as well (arrows, <kbd>Home</kbd>, "
        "<kbd>End</kbd>, <kbd>Ctrl+Home</kbd>, <kbd>Shift</kbd> with a move to select).</p>\n";
    std::set<std::string_view> listed;
    for (const TMenuDef& menu : MenuBarTable()) {
        std::vector<const TCommandDef*> commands;
        Collect(menu, commands);
        Section(html, Plain(menu.Caption) + " menu", commands, listed);
    }
    std::vector<const TCommandDef*> panels;
    for (const TMenuDef& menu : PopupTable())
        Collect(menu, panels);
    Section(html, "Panels and pages", panels, listed);
    std::vector<const TCommandDef*> others;
    for (const TCommandDef& command : CommandTable())
        others.push_back(&command);
    Section(html, "Other commands", others, listed);
    return html + "</body>\n</html>\n";
}
