#pragma once
// The command table: every command with its caption, key, menu place and enabling rule, and the rules
// themselves.
#include <string_view>
#include <vector>

// The facts the enabling rules are decided on, gathered once per idle pass.
struct TCommandFacts {
    bool Editor = false;            // there is an active page
    bool Entry = false;             // there is an entry in front of the active editor window
    bool Windows = false;           // at least one editor window exists
    bool NamedProject = false;      // the active project is a named one
    bool StandAloneHasSource = false;
    bool NamedProjectHasSource = false;
    bool CanUndo = false, CanRedo = false, Selection = false;
    bool PasteText = false;         // the clipboard holds text the page can take
    bool Modified = false;          // the active page is modified
    bool EntryOnDisk = false;       // the active entry has a file
    bool LastSearch = false;        // the last search has a find text
    bool Building = false;          // a build or run of the active project is in progress
    bool Compiler = false, Analyzer = false, Debugger = false;  // their installation items resolve to a file
    bool NamedDesktop = false;
    bool History = false;
    bool Messages = false, Output = false;
    bool ConsoleSelection = false, ClipboardText = false;
    bool InputUndo = false, InputRedo = false, InputSelection = false, InputPaste = false;
    bool FilesSelection = false;
    bool LooseEntry = false;        // the entry in front is a loose file (of no named project)
    bool FolderProject = false;     // the active project is a folder with its own build
    bool FolderHistory = false;     // folders have been opened before
    // The in-window debugger: it is chosen in the settings; its session is stopped, or its program runs.
    bool InWindowDebugger = false, DebugStopped = false, DebugRunning = false;
};

// What enables a command; Always is a blank rule, Never a command that can never be chosen.
enum class TRule {
    Always, Never, Editor, Entry, Windows, Project, NamedProject, Undo, Redo, Selection, Paste, Save, SaveAll,
    SearchAgain, Compile, Execute, Analyze, Debug, Stop, NamedDesktop, History, Messages, Output,
    ConsoleSelection, ClipboardText, InputUndo, InputRedo, InputSelection, InputPaste, FilesSelection, LooseEntry,
    FolderProject, FolderHistory, DebugStep, DebugCursor, DebugPause, Breakpoint
};

bool RuleHolds(TRule rule, const TCommandFacts& facts);

enum TCommandFlags : unsigned {
    cfHidden = 1,     // never shown in a menu or toolbar; kept for its texts and shortcut
    cfCheckable = 2,  // shows a check mark
};

// One user command: its action name, built-in English texts, shortcut (in the language files' spelling),
// menu group, rule, flags, tag and the language block (below "Form:Main") that translates it; empty block
// for a command the language files do not carry.
struct TCommandDef {
    std::string_view Id;
    std::string_view Caption;
    std::string_view Hint;
    std::string_view Shortcut;
    std::string_view Group;
    TRule Rule = TRule::Always;
    unsigned Flags = 0;
    int Tag = 0;
    std::string_view Block;
};

// Every command, once, in catalogue order.
const std::vector<TCommandDef>& CommandTable();
const TCommandDef* FindCommand(std::string_view id);

// A menu of the menu bar or a context menu: its name, its language block and caption for a menu-bar menu,
// and its items. An item is an action name, "-" for a separator, or a name in braces for a place the
// window fills itself ("{Theme}", "{WindowList}", "{Pages}"). An item "X>" opens the submenu "X" of
// SubMenus(), captioned by the action X.
struct TMenuDef {
    std::string_view Name;
    std::string_view Caption;
    std::string_view Block;
    std::vector<std::string_view> Items;
    bool Hidden = false;
};

// The menu bar's menus in order.
const std::vector<TMenuDef>& MenuBarTable();
// Submenus (by holder action) and context menus (by their pop name).
const std::vector<TMenuDef>& SubMenuTable();
const std::vector<TMenuDef>& PopupTable();
const TMenuDef* FindMenu(const std::vector<TMenuDef>& table, std::string_view name);

// The toolbars the catalogue fills: name and items, as for menus; "X>" here is a split button whose main
// part is X and whose drop-down lists the submenu X.
const std::vector<TMenuDef>& ToolbarTable();
