// The command table.
#include "ui/commands/CommandTable.h"

bool RuleHolds(TRule rule, const TCommandFacts& f)
{
    switch (rule) {
    case TRule::Always: return true;
    case TRule::Never: return false;
    case TRule::Editor: return f.Editor;
    case TRule::Entry: return f.Entry;
    case TRule::Windows: return f.Windows;
    case TRule::Project: return f.NamedProject || f.Entry;
    case TRule::NamedProject: return f.NamedProject;
    case TRule::Undo: return f.Editor && f.CanUndo;
    case TRule::Redo: return f.Editor && f.CanRedo;
    case TRule::Selection: return f.Editor && f.Selection;
    case TRule::Paste: return f.Editor && f.PasteText;
    case TRule::Save: return f.Editor && f.Entry && (f.Modified || !f.EntryOnDisk);
    case TRule::SaveAll: return f.NamedProject || f.StandAloneHasSource;
    case TRule::SearchAgain: return f.Editor && f.LastSearch;
    case TRule::Compile:
        return f.Compiler && (f.NamedProject ? f.NamedProjectHasSource : f.Entry) && !f.Building;
    case TRule::Execute: return !f.Building;
    case TRule::Analyze: return (f.Windows || f.FolderProject) && f.Analyzer;
    // F8 also continues the in-window debugger's stopped session.
    case TRule::Debug: return ((f.NamedProject || f.Entry) && !f.Building && f.Debugger) || f.DebugStopped;
    case TRule::Stop: return f.Building;
    case TRule::NamedDesktop: return f.NamedDesktop;
    case TRule::History: return f.History;
    case TRule::Messages: return f.Messages;
    case TRule::Output: return f.Output;
    case TRule::ConsoleSelection: return f.ConsoleSelection;
    case TRule::ClipboardText: return f.ClipboardText;
    case TRule::InputUndo: return f.InputUndo;
    case TRule::InputRedo: return f.InputRedo;
    case TRule::InputSelection: return f.InputSelection;
    case TRule::InputPaste: return f.InputPaste;
    case TRule::FilesSelection: return f.FilesSelection;
    case TRule::LooseEntry: return f.NamedProject && f.LooseEntry;
    case TRule::FolderProject: return f.FolderProject;
    case TRule::FolderHistory: return f.FolderHistory;
    case TRule::DebugStep: return f.DebugStopped;
    case TRule::DebugCursor: return f.Editor && f.DebugStopped;
    case TRule::DebugPause: return f.DebugRunning;
    case TRule::Breakpoint: return f.Editor && f.InWindowDebugger;
    }
    return false;
}

namespace {

using R = TRule;
constexpr unsigned H = cfHidden, C = cfCheckable;

std::vector<TCommandDef> BuildTable()
{
    std::vector<TCommandDef> t = {
        // File
        {"actNew", "&New", "Create a new source file", "Ctrl+N", "File", R::Always, 0, 0, "File/Action:New"},
        {"actNewSource", "Source", "", "", "File", R::Always, H},
        {"actNewProject", "&New Project", "Create a new project with a new source file", "", "Project", R::Always, 0, 0,
         "Project/Action:NewProject"},
        {"actOpen", "&Open...", "Open an existing source file", "Ctrl+O", "File", R::Always, 0, 0, "File/Action:Open"},
        {"actReopen", "&Reopen", "", "", "File", R::Always, 0, 0, "File/Action:Reopen"},
        {"actOpenFolder", "Open &Folder...", "Open a folder that brings its own CMake or make build as a project", "",
         "File", R::Always, 0, 0, "File/Action:OpenFolder"},
        {"actReopenFolder", "Reopen Fol&der", "", "", "File", R::FolderHistory, 0, 0, "File/Action:ReopenFolder"},
        {"actSave", "&Save", "Save the active source file", "Ctrl+S", "File", R::Save, 0, 0, "File/Action:Save"},
        {"actSaveAs", "Save &As...", "Save the active source file with a new name", "", "File", R::Entry, 0, 0,
         "File/Action:SaveAs"},
        {"actSaveProjectAs", "Save Project As...", "", "", "Project", R::NamedProject, 0, 0,
         "Project/Action:SaveProjectAs"},
        {"actSaveAll", "Sa&ve All", "Save all open source files", "Shift+Ctrl+S", "File", R::SaveAll, 0, 0,
         "File/Action:SaveAll"},
        {"actClose", "&Close", "Close the active source file", "Ctrl+F4", "File", R::Entry, 0, 0, "File/Action:Close"},
        {"actCloseAll", "C&lose All", "Close all open source files", "Shift+Ctrl+F4", "File", R::Project, 0, 0,
         "File/Action:CloseAll"},
        {"actExport", "&Export", "Export the active source file to a specified type", "", "File", R::Always, 0, 0,
         "File/Action:Export"},
        {"actToHTML", "to &HTML...", "Export the active source file to HTML Document", "", "File", R::Entry, 0, 0,
         "File/Action:ToHTML"},
        {"actToRTF", "to &RTF...", "Export the active source file to Rich Text Format Document", "", "File", R::Entry,
         0, 0, "File/Action:ToRTF"},
        {"actPageSetup", "Page Set&up...", "Change setting for the page setup", "", "File", R::Always, 0, 0,
         "File/Action:PageSetup"},
        {"actPrintOptions", "Print Options...", "Show the Print options", "", "File", R::Always, 0, 4,
         "File/Action:PrintOptions"},
        {"actPrint", "&Print...", "Print the active source file", "Ctrl+P", "File", R::Entry, 0, 0, "File/Action:Print"},
        {"actPrintPreview", "P&rint Preview...", "Preview how the active source file will appear when printed on a page",
         "", "File", R::Entry, 0, 0, "File/Action:PrintPreview"},
        {"actExit", "E&xit Velmo", "Quit the application; prompts to save files", "Alt+F4", "File", R::Always, 0, 0,
         "File/Action:Exit"},

        // Edit
        {"actUndo", "&Undo", "Undo the last action", "Ctrl+Z", "Edit", R::Undo, 0, 0, "Edit/Action:Undo"},
        {"actRedo", "&Redo", "Redo the previously undone action", "Shift+Ctrl+Z", "Edit", R::Redo, 0, 0,
         "Edit/Action:Redo"},
        {"actCut", "&Cut", "Cut out the selection and put it into the Clipboard", "Ctrl+X", "Edit", R::Selection, 0, 0,
         "Edit/Action:Cut"},
        {"actCopy", "C&opy", "Copy the selection and put it into the Clipboard", "Ctrl+C", "Edit", R::Selection, 0, 0,
         "Edit/Action:Copy"},
        {"actPaste", "&Paste", "Paste data in Clipboard into the active source file", "Ctrl+V", "Edit", R::Paste, 0, 0,
         "Edit/Action:Paste"},
        {"actClear", "C&lear", "Clear selection", "Del", "Edit", R::Editor, 0, 0, "Edit/Action:Clear"},
        {"actSelectAll", "&Select All", "Select the entire source file", "Ctrl+A", "Edit", R::Editor, 0, 0,
         "Edit/Action:SelectAll"},
        {"actConvert", "&Convert", "Convert the selection or the entire source file to something", "", "Edit",
         R::Always, 0, 0, "Edit/Action:Convert"},
        {"actToUpperCase", "To &Upper Case", "Convert to upper case", "", "Edit", R::Editor, 0, 1,
         "Edit/Action:ToUpperCase"},
        {"actToLowerCase", "To &Lower Case", "Convert to lower case", "", "Edit", R::Editor, 0, 2,
         "Edit/Action:ToLowerCase"},
        {"actToANSI", "To &ANSI", "Convert to ANSI charset", "", "Edit", R::Editor, 0, 3, "Edit/Action:ToANSI"},
        {"actToOEM", "To &OEM", "Convert to OEM charset", "", "Edit", R::Editor, 0, 4, "Edit/Action:ToOEM"},
        {"actInsert", "&Insert", "Insert predefined text", "", "Edit", R::Always, 0, 0, "Edit/Action:Insert"},
        {"actHeader", "&Header", "Insert a header", "", "Edit", R::Editor, 0, 0, "Edit/Action:Header"},
        {"actDateTime", "Current &Date and Time", "Insert current data and time", "", "Edit", R::Editor, 0, 1,
         "Edit/Action:DateTime"},
        {"actIF_THEN", "&IF..THEN..ENDIF", "", "", "Edit", R::Editor, 0, 2, "Edit/Action:IF_THEN"},
        {"actDO_WHILE", "DO..&WHILE..END DO", "", "", "Edit", R::Editor, 0, 3, "Edit/Action:DO_WHILE"},
        {"actDO_CONTINUE", "&DO..CONTINUE", "", "", "Edit", R::Editor, 0, 4, "Edit/Action:DO_CONTINUE"},
        {"actSTOP_END", "&STOP..END", "", "", "Edit", R::Editor, 0, 5, "Edit/Action:STOP_END"},
        {"actToggleBookmarks", "&Toggle Bookmarks", "", "", "Edit", R::Always, 0, 0, "Edit/Action:ToggleBookmarks"},
        {"actToggle0", "&0", "", "Shift+Ctrl+0", "Edit", R::Editor, 0, 0, "Edit/Action:Toggle0"},
        {"actToggle1", "&1", "", "Shift+Ctrl+1", "Edit", R::Editor, 0, 1, "Edit/Action:Toggle1"},
        {"actToggle2", "&2", "", "Shift+Ctrl+2", "Edit", R::Editor, 0, 2, "Edit/Action:Toggle2"},
        {"actToggle3", "&3", "", "Shift+Ctrl+3", "Edit", R::Editor, 0, 3, "Edit/Action:Toggle3"},
        {"actToggle4", "&4", "", "Shift+Ctrl+4", "Edit", R::Editor, 0, 4, "Edit/Action:Toggle4"},
        {"actToggle5", "&5", "", "Shift+Ctrl+5", "Edit", R::Editor, 0, 5, "Edit/Action:Toggle5"},
        {"actToggle6", "&6", "", "Shift+Ctrl+6", "Edit", R::Editor, 0, 6, "Edit/Action:Toggle6"},
        {"actToggle7", "&7", "", "Shift+Ctrl+7", "Edit", R::Editor, 0, 7, "Edit/Action:Toggle7"},
        {"actToggle8", "&8", "", "Shift+Ctrl+8", "Edit", R::Editor, 0, 8, "Edit/Action:Toggle8"},
        {"actToggle9", "&9", "", "Shift+Ctrl+9", "Edit", R::Editor, 0, 9, "Edit/Action:Toggle9"},
        {"actGotoBookmarks", "&Goto Bookmarks", "", "", "Edit", R::Always, 0, 0, "Edit/Action:GotoBookmarks"},
        {"actGoto0", "&0", "", "Ctrl+0", "Edit", R::Editor, 0, 0, "Edit/Action:Goto0"},
        {"actGoto1", "&1", "", "Ctrl+1", "Edit", R::Editor, 0, 1, "Edit/Action:Goto1"},
        {"actGoto2", "&2", "", "Ctrl+2", "Edit", R::Editor, 0, 2, "Edit/Action:Goto2"},
        {"actGoto3", "&3", "", "Ctrl+3", "Edit", R::Editor, 0, 3, "Edit/Action:Goto3"},
        {"actGoto4", "&4", "", "Ctrl+4", "Edit", R::Editor, 0, 4, "Edit/Action:Goto4"},
        {"actGoto5", "&5", "", "Ctrl+5", "Edit", R::Editor, 0, 5, "Edit/Action:Goto5"},
        {"actGoto6", "&6", "", "Ctrl+6", "Edit", R::Editor, 0, 6, "Edit/Action:Goto6"},
        {"actGoto7", "&7", "", "Ctrl+7", "Edit", R::Editor, 0, 7, "Edit/Action:Goto7"},
        {"actGoto8", "&8", "", "Ctrl+8", "Edit", R::Editor, 0, 8, "Edit/Action:Goto8"},
        {"actGoto9", "&9", "", "Ctrl+9", "Edit", R::Editor, 0, 9, "Edit/Action:Goto9"},
        {"actEditorOptions", "&Editor Options...", "Show the editor options", "", "Edit", R::Always, 0, 1,
         "Edit/Action:EditorOptions"},
        {"actEditorModeInsert", "Insert", "", "", "Edit", R::Editor, C},
        {"actEditorModeOverwrite", "Overwrite", "", "", "Edit", R::Editor, C},
        {"actEditorSelModeNormal", "Normal", "", "", "Edit", R::Editor, C},
        {"actEditorSelModeLine", "Line", "", "", "Edit", R::Editor, C},
        {"actEditorSelModeColumn", "Column", "", "", "Edit", R::Editor, C},

        // Search
        {"actFind", "&Find...", "Search a specific text", "Ctrl+F", "Search", R::Editor, 0, 0, "Search/Action:Find"},
        {"actSearchAgain", "&Search Again", "Search again the last specified text", "F3", "Search", R::SearchAgain, 0,
         0, "Search/Action:SearchAgain"},
        {"actReplace", "&Replace...", "Search and replace a specific text", "Ctrl+R", "Search", R::Editor, 0, 0,
         "Search/Action:Replace"},
        {"actGoTo", "&Go to Line Number...", "Go to a specific line number in the active source file", "Ctrl+G",
         "Search", R::Editor, 0, 0, "Search/Action:GoTo"},

        // View
        {"actMenuBar", "&Menus", "Display or hide the Menu toolbar", "F11", "View", R::Always, C, 0,
         "View/Action:MenuBar"},
        {"actFiles", "&Files", "Display or hide the Files window", "", "View", R::Always, C, 0, "View/Action:Files"},
        {"actMessages", "M&essages", "Display or hide the Messages window", "", "View", R::Always, C, 0,
         "View/Action:Messages"},
        {"actOutput", "&Output", "Display or hide the Output window", "", "View", R::Always, C, 0,
         "View/Action:Output"},
        {"actStatusBar", "&Statusbar", "Display or hide the Status toolbar", "", "View", R::Always, C, 0,
         "View/Action:StatusBar"},
        {"actConsoleEmulator", "&Console Emulator", "Display or hide the Console Emulator window", "", "View",
         R::Always, C},
        {"actInput", "&Input Data", "Display or hide the Input Data window", "", "View", R::Always, C},
        {"actToolbars", "&Toolbars", "Display or hide some toolbar", "", "View", R::Always, 0, 0,
         "View/Action:Toolbars"},
        {"actMainBar", "&Main", "Display or hide the Main toolbar", "", "View", R::Always, C, 0, "View/Action:MainBar"},
        {"actEditBar", "&Edit", "Display or hide the Edit toolbar", "", "View", R::Always, C, 0, "View/Action:EditBar"},
        {"actRunBar", "&Run", "Display or hide the Run toolbar", "", "View", R::Always, C, 0, "View/Action:RunBar"},
        {"actDesktopBar", "&Desktop", "", "", "View", R::Always, C},

        // Project
        {"actOpenProject", "&Open Project...", "Open an existing project", "", "Project", R::Always, 0, 0,
         "Project/Action:OpenProject"},
        {"actFolderOptions", "Fol&der Options...",
         "Choose the build type, cache entries, target and program of the folder's own build", "", "Project",
         R::FolderProject, 0, 0, "Project/Action:FolderOptions"},
        {"actSaveProject", "&Save Project", "Save the active project and its source files", "", "Project",
         R::NamedProject, 0, 0, "Project/Action:SaveProject"},
        {"actCloseProject", "&Close Project", "Close the active project and its source files", "", "Project",
         R::NamedProject, 0, 0, "Project/Action:CloseProject"},
        {"actAddToProject", "Add To Project...", "", "", "Project", R::Project, 0, 0, "Project/Action:AddToProject"},
        {"actAddActiveToProject", "Add Active &File To Project", "Add the source file in front to the active project",
         "", "Project", R::LooseEntry, 0, 0, "Project/Action:AddActiveToProject"},
        {"actRemoveFromProject", "Remove From Project...", "", "", "Project", R::Project, 0, 0,
         "Project/Action:RemoveFromProject"},
        {"actViewProjectSource", "View Project Source", "", "", "Project", R::NamedProject, H},
        {"actSetActiveProject", "Set Active Project...", "", "Ctrl+F12", "Project", R::Always, 0, 0,
         "Project/Action:SetActiveProject"},
        {"actProjectOptions", "Project Options...", "Show the project options", "", "Project", R::Always, 0, 3,
         "Project/Action:ProjectOptions"},

        // Run
        {"actCompile", "&Compile", "Compile the active source file", "Ctrl+F9", "Run", R::Compile, 0, 0,
         "Run/Action:Compile"},
        {"actRun", "&Execute", "Execute the compiled file of the active source file", "Shift+F9", "Run", R::Execute, 0,
         0, "Run/Action:Run"},
        {"actAnalyze", "&Analyze", "Analyze the active source file", "F4", "Run", R::Analyze, 0, 0,
         "Run/Action:Analyze"},
        {"actCompileandRun", "&Run", "Compile and execute the active source file", "F9", "Run", R::Compile, 0, 0,
         "Run/Action:CompileandRun"},
        {"actCompileAll", "Compile All", "Compile all open source files", "Shift+Ctrl+F9", "Run", R::Compile, H, 0,
         "Run/Action:CompileAll"},
        {"actAnalyzeAll", "A&nalyze all", "Analyze all open source files", "", "Run", R::Never, H, 0,
         "Run/Action:AnalyzeAll"},
        {"actDebug", "&Debug", "Debug the active source file", "F8", "Run", R::Debug, 0, 0, "Run/Action:Debug"},
        {"actStop", "&Stop", "Stop the running process of the active source file", "Ctrl+F2", "Run", R::Stop, 0, 0,
         "Run/Action:Stop"},
        {"actStepOver", "Step &Over", "Run the program to the next line of the current routine", "F7", "Run",
         R::DebugStep, 0, 0, "Run/Action:StepOver"},
        {"actStepInto", "Step &Into", "Run the program to the next line, into a routine it calls", "Shift+F7", "Run",
         R::DebugStep, 0, 0, "Run/Action:StepInto"},
        {"actStepOut", "Step O&ut", "Run the program until the current routine returns", "Ctrl+F7", "Run",
         R::DebugStep, 0, 0, "Run/Action:StepOut"},
        {"actRunToCursor", "Run to &Cursor", "Run the program to the line of the cursor", "Shift+F8", "Run",
         R::DebugCursor, 0, 0, "Run/Action:RunToCursor"},
        {"actPause", "&Pause", "Pause the debugged program where it is", "", "Run", R::DebugPause, 0, 0,
         "Run/Action:Pause"},
        {"actToggleBreakpoint", "Toggle &Breakpoint", "Set or clear a breakpoint on the line of the cursor", "F5",
         "Run", R::Breakpoint, 0, 0, "Run/Action:ToggleBreakpoint"},
        {"actCompilationOptions", "C&ompilation Options...", "Show the compilation options", "", "Run", R::Always, 0,
         2, "Run/Action:CompilationOptions"},
        {"actRunWithPIF", "Run in a terminal &window (with the PIF settings)", "", "", "Run", R::Always, C, 0,
         "Run/Action:RunWithPIF"},
        {"actRunWithBAT", "Run through a shell &script", "", "", "Run", R::Always, C, 1, "Run/Action:RunWithBAT"},
        {"actRunDirectly", "Run direc&tly", "", "", "Run", R::Always, C, 2, "Run/Action:RunDirectly"},
        {"actRunWithCommandPrompt", "Run in a terminal with a s&hell", "", "", "Run", R::Always, C, 3,
         "Run/Action:RunWithCommandPrompt"},
        {"actRunWithEmulator", "Run in the Co&nsole Emulator", "", "", "Run", R::Always, C, 4,
         "Run/Action:RunWithEmulator"},

        // Options
        {"actEnvironmentOptions", "&Environment Options...", "Show the environment options", "", "Options", R::Always,
         0, 0, "Options/Action:EnvironmentOptions"},
        {"actTextStyle", "&Text Style", "Change toolbars text style", "", "Options", R::Always, 0, 0,
         "Options/Action:TextStyle"},
        {"actRight", "&Right", "Right alignment text style", "", "Options", R::Always, C, 1, "Options/Action:Right"},
        {"actBottom", "&Bottom", "Bottom alignment text style", "", "Options", R::Always, C, 2,
         "Options/Action:Bottom"},
        {"actFlatMenuStyle", "&Flat Menu Style", "Change Flat Menu style", "", "Options", R::Always, 0, 0,
         "Options/Action:FlatMenuStyle"},
        {"actAuto", "&Auto", "Auto-enable Flat Menu style", "", "Options", R::Always, C, 0, "Options/Action:Auto"},
        {"actEnable", "&Enable", "Enable Flat Menu style", "", "Options", R::Always, C, 1, "Options/Action:Enable"},
        {"actStretch", "&Stretch toolbars", "Stretch toolbars", "", "Options", R::Always, C, 0,
         "Options/Action:Stretch"},
        {"actTheme", "Theme:", "Change theme", "", "Options", R::Always, 0, 0, "Options/Action:Theme"},
        {"actMergeStatusbar", "&Merge Statusbar", "Merge Editor statusbar with the Main statusbar", "", "Options",
         R::Always, C, 0, "Options/Action:MergeStatusbar"},
        {"actEnableInput", "Enabled", "", "", "Options", R::Always, C, 0, "Options/Action:EnableInput"},
        {"actVisual", "&Visual", "Change visual", "", "Options", R::Always, H, 0, "Options/Action:Visual"},
        {"actIconStyle", "&Icon Style", "Change icon style", "", "Options", R::Always, H, 0,
         "Options/Action:IconStyle"},
        {"actOld", "&Old", "Old icon style", "", "Options", R::Always, H, 0, "Options/Action:Old"},
        {"actGnome", "&Gnome", "Gnome icon style", "", "Options", R::Always, H, 0, "Options/Action:Gnome"},
        {"actXP", "&XP", "XP icon style", "", "Options", R::Always, H, 0, "Options/Action:XP"},

        // Tools
        {"actToolsOptions", "Tools Options...", "Show the tools options", "", "Tools", R::Never, H, 5,
         "Tools/Action:ToolsOptions"},
        {"actMSDOSPrompt", "Open a &terminal here", "Open a terminal window in the current folder", "", "Tools", R::Always, 0, 0,
         "Tools/Action:MSDOSPrompt"},
        {"actWindowsExplorer", "Open the &file manager here", "Open the current folder in the file manager", "", "Tools", R::Always, 0, 0,
         "Tools/Action:WindowsExplorer"},
        {"actCalculator", "&Calculator", "Open the desktop's calculator", "", "Tools", R::Always, 0, 0,
         "Tools/Action:Calculator"},
        {"actTranslate", "&Translate Velmo (Parlex)", "Translate yourself the Velmo", "", "Tools", R::Always, 0, 0,
         "Tools/Action:Translate"},

        // Window
        {"actVerticalTile", "Tile &Vertically", "Arrange windows vertically as non-overlapping tiles", "", "Window",
         R::Windows, 0, 0, "Windows/Action:VerticalTile"},
        {"actHorizontalTile", "Tile &Horizontally", "Arrange windows horizontally as non-overlapping tiles", "",
         "Window", R::Windows, 0, 0, "Windows/Action:HorizontalTile"},
        {"actCascade", "&Cascade", "Cascade the windows on the screen", "", "Window", R::Windows, 0, 0,
         "Windows/Action:Cascade"},
        {"actArrangeIcons", "&Arrange Icons", "Arrange minimized windows on the screen", "", "Window", R::Windows, 0,
         0, "Windows/Action:ArrangeIcons"},
        {"actMinimizeAll", "&Minimize All", "Minimize all windows on the screen", "Ctrl+M", "Window", R::Windows, 0, 0,
         "Windows/Action:MinimizeAll"},
        {"actCloseAll2", "C&lose All", "Close all windows on the screen", "Shift+Ctrl+F4", "Window", R::Windows, 0, 0,
         "Windows/Action:CloseAll2"},
        {"actFullScreen", "&Full Screen", "Expands the view to fill the entire screen or restore it", "F12", "Window",
         R::Always, C, 0, "Windows/Action:FullScreen"},
        {"actNext", "&Next", "Activate next source file", "Ctrl+Tab", "Window", R::Windows, 0, 0,
         "Windows/Action:Next"},
        {"actPrevious", "&Previous", "Activate previous source file", "Shift+Ctrl+Tab", "Window", R::Windows, 0, 0,
         "Windows/Action:Previous"},

        // Help
        {"actHelp", "&Help", "Display the documentation", "", "Help", R::Always, 0, 0, "Help/Action:Help"},
        {"actContents", "&Contents", "Display the table of contents for the documentation", "", "Help", R::Always, 0,
         0, "Help/Action:Contents"},
        {"actTutorial", "Fortran &Tutorial", "Display Fortran Tutorial", "", "Help", R::Always, 0, 0,
         "Help/Action:Tutorial"},
        {"actProgramLanguage", "&Program language...", "Change the language of the Velmo", "", "Help", R::Always, 0, 0,
         "Help/Action:ProgramLanguage"},
        {"actG77Manual", "&Using and Porting GNU Fortran Manual", "Display 'Using and Porting GNU Fortran Manual'", "",
         "Help", R::Always, 0, 0, "Help/Action:G77Manual"},
        {"actFtnchekManual", "Ft&nchek Manual", "Display 'Ftnchek Manual'", "", "Help", R::Always, 0, 0,
         "Help/Action:FtnchekManual"},
        {"actGDBManual", "D&ebugging with GDB Manual", "Display 'Debugging with GDB Manual'", "", "Help", R::Always, 0,
         0, "Help/Action:GDBManual"},
        {"actDonations", "&Donations...", "Please help the Velmo project, donate...", "", "Help", R::Always, 0, 0,
         "Help/Action:Donations"},
        {"actVelmoProjectWebsite", "&Velmo Project website", "Go to Velmo Project website", "", "Help", R::Always, 0,
         0, "Help/Action:VelmoProjectWebsite"},
        {"actAbout", "&About Velmo...", "Display general information about Velmo", "", "Help", R::Always, 0, 0,
         "Help/Action:About"},

        // Context commands
        {"actOpen2", "Open", "", "", "FileView", R::Always},
        {"actClose2", "&Close", "", "", "FileView", R::FilesSelection, 0, 0, "File/Action:Close"},
        {"actSave2", "&Save", "", "", "FileView", R::FilesSelection, 0, 0, "File/Action:Save"},
        {"actSaveAs2", "Save &As...", "", "", "FileView", R::FilesSelection, 0, 0, "File/Action:SaveAs"},
        {"actActivate", "A&ctivate", "", "", "FileView", R::Always},
        {"actAdd", "A&dd...", "", "", "FileView", R::Always},
        {"actRemove", "&Remove...", "", "", "FileView", R::Always},
        {"actRemoveFromProject2", "Remove From Project", "", "", "FileView", R::Always},
        {"actClosePage", "&Close Page", "", "", "Pages", R::Always},
        {"actOpenInNewWindow", "&Open in new Window", "", "", "Pages", R::Always},
        {"actClearMessages", "&Clear Messages", "Clear all messages", "", "Messages", R::Messages, 0, 0,
         "Misc/Action:ClearMessages"},
        {"actCopyToClipboard", "C&opy to Clipboard", "Copy all to Clipboard", "", "Output", R::Output, 0, 0,
         "Misc/Action:CopyToClipboard"},
        {"actClearOutput", "&Clear Output", "Clear all output", "", "Output", R::Output, 0, 0,
         "Misc/Action:ClearOutput"},
        {"actCopyMessagesToClipborad", "C&opy to Clipboard", "", "", "Messages", R::Messages, 0, 0,
         "Misc/Action:CopyToClipboard"},
        {"actSelectFont", "&Select Font", "Change Font", "", "Output", R::Always, 0, 0, "Misc/Action:SelectFont"},
        {"actClearHistory", "&Clear History List", "Clear all files in history list", "", "File", R::History, 0, 0,
         "Misc/Action:ClearHistory"},
        {"actConsoleCopy", "C&opy", "", "Ctrl+C", "Console", R::ConsoleSelection},
        {"actConsolePaste", "&Paste", "", "Ctrl+V", "Console", R::ClipboardText},
        {"actConsoleSelectAll", "&Select all", "", "Ctrl+A", "Console", R::Always},
        {"actConsoleClear", "C&lear", "", "", "Console", R::Always},
        {"actInputUndo", "&Undo", "", "Ctrl+Z", "Input", R::InputUndo},
        {"actInputRedo", "&Redo", "", "Shift+Ctrl+Z", "Input", R::InputRedo},
        {"actInputCut", "&Cut", "", "Ctrl+X", "Input", R::InputSelection},
        {"actInputCopy", "C&opy", "", "Ctrl+C", "Input", R::InputSelection},
        {"actInputPaste", "&Paste", "", "Ctrl+V", "Input", R::InputPaste},
        {"actInputSelectAll", "&SelectAll", "", "Ctrl+A", "Input", R::Always},
        {"actInputClear", "C&lear", "", "", "Input", R::Always},
        {"actSaveCurrentDesktop", "&Save current desktop", "", "", "Desktop", R::Always},
        {"actSetRunningDesktop", "Set &running desktop", "", "", "Desktop", R::Always},
        {"actCopyDesktop", "&Copy desktop", "", "", "Desktop", R::Always},
        {"actRemoveDesktop", "&Remove desktop", "", "", "Desktop", R::NamedDesktop},
        {"actRenameDesktop", "R&ename desktop", "", "", "Desktop", R::Always},
        {"actResetToDefaultSettings", "Reset to &default settings", "", "", "Desktop", R::Always},
    };
    return t;
}

}  // namespace

const std::vector<TCommandDef>& CommandTable()
{
    static const std::vector<TCommandDef> table = BuildTable();
    return table;
}

const TCommandDef* FindCommand(std::string_view id)
{
    for (const TCommandDef& def : CommandTable())
        if (def.Id == id)
            return &def;
    return nullptr;
}

const std::vector<TMenuDef>& MenuBarTable()
{
    static const std::vector<TMenuDef> menus = {
        {"mnuFile", "&File", "Menu:File",
         {"actNew", "actNewSource", "actOpen", "actReopen>", "actOpenFolder", "actReopenFolder>", "-", "actSave",
          "actSaveAs", "actSaveAll", "actClose", "actCloseAll", "-", "actExport>", "-", "actPageSetup",
          "actPrintOptions", "actPrint", "actPrintPreview", "-", "actExit"}},
        {"mnuEdit", "&Edit", "Menu:Edit",
         {"actUndo", "actRedo", "-", "actCut", "actCopy", "actPaste", "actClear", "actSelectAll", "-", "actConvert>",
          "actInsert>", "actToggleBookmarks>", "actGotoBookmarks>", "-", "actEditorOptions"}},
        {"mnuSearch", "&Search", "Menu:Search", {"actFind", "actSearchAgain", "actReplace", "-", "actGoTo"}},
        {"mnuView", "&View", "Menu:View",
         {"actMenuBar", "actFiles", "actMessages", "actOutput", "actStatusBar", "actConsoleEmulator", "actInput",
          "actToolbars>", "-"}},
        {"mnuProject", "&Project", "Menu:Project",
         {"actNewProject", "actOpenProject", "actSaveProject", "actSaveProjectAs", "actCloseProject", "-",
          "actAddToProject", "actAddActiveToProject", "actRemoveFromProject", "-", "actSetActiveProject", "-",
          "actProjectOptions", "actFolderOptions"}},
        {"mnuRun", "&Run", "Menu:Run",
         {"actCompile", "actRun", "actAnalyze", "-", "actCompileandRun", "actCompileAll", "actAnalyzeAll", "-",
          "actDebug", "actStop", "actStepOver", "actStepInto", "actStepOut", "actRunToCursor", "actPause",
          "actToggleBreakpoint", "-", "actCompilationOptions"}},
        {"mnuOptions", "&Options", "Menu:Options",
         {"actEnvironmentOptions", "-", "actVisual>", "actTextStyle>", "actFlatMenuStyle>", "actStretch", "-",
          "{Theme}", "actMergeStatusbar"}},
        {"mnuTools", "&Tools", "Menu:Tools",
         {"actToolsOptions", "-", "actMSDOSPrompt", "actWindowsExplorer", "actCalculator", "actTranslate"}},
        {"mnuWindow", "&Window", "Menu:Window",
         {"actVerticalTile", "actHorizontalTile", "actCascade", "actArrangeIcons", "-", "actMinimizeAll",
          "actCloseAll2", "-", "actFullScreen", "-", "actNext", "actPrevious", "-", "{WindowList}"}},
        {"mnuHelp", "&Help", "Menu:Help",
         {"actHelp", "actContents", "actTutorial", "-", "actProgramLanguage", "-", "actG77Manual",
          "actFtnchekManual", "actGDBManual", "-", "actDonations", "-", "actVelmoProjectWebsite", "-",
          "actAbout"}},
    };
    return menus;
}

const std::vector<TMenuDef>& SubMenuTable()
{
    static const std::vector<TMenuDef> menus = {
        {"actReopen", "", "", {"{History}"}},
        {"actReopenFolder", "", "", {"{FolderHistory}"}},
        {"actExport", "", "", {"actToHTML", "actToRTF"}},
        {"actConvert", "", "", {"actToUpperCase", "actToLowerCase", "-", "actToANSI", "actToOEM"}},
        {"actInsert", "", "",
         {"actHeader", "actDateTime", "-", "actIF_THEN", "actDO_WHILE", "actDO_CONTINUE", "actSTOP_END"}},
        {"actToggleBookmarks", "", "",
         {"actToggle1", "actToggle2", "actToggle3", "actToggle4", "actToggle5", "actToggle6", "actToggle7",
          "actToggle8", "actToggle9", "actToggle0"}},
        {"actGotoBookmarks", "", "",
         {"actGoto1", "actGoto2", "actGoto3", "actGoto4", "actGoto5", "actGoto6", "actGoto7", "actGoto8",
          "actGoto9", "actGoto0"}},
        {"actToolbars", "", "", {"actMainBar", "actEditBar", "actRunBar", "actDesktopBar"}},
        {"actVisual", "", "", {"actIconStyle>"}},
        {"actIconStyle", "", "", {"actOld", "actGnome", "actXP"}},
        {"actTextStyle", "", "", {"actRight", "actBottom"}},
        {"actFlatMenuStyle", "", "", {"actAuto", "actEnable"}},
        {"actCompileandRun", "", "",
         {"actRunWithPIF", "actRunWithBAT", "actRunDirectly", "actRunWithCommandPrompt", "actRunWithEmulator"}},
        {"actOpen", "", "", {"{History}"}},
        {"actSaveCurrentDesktop", "", "",
         {"actSaveCurrentDesktop", "actSetRunningDesktop", "actCopyDesktop", "actRemoveDesktop", "actRenameDesktop",
          "-", "actResetToDefaultSettings"}},
    };
    return menus;
}

const std::vector<TMenuDef>& PopupTable()
{
    // popEditor, popWindow and popView are the Edit, Window and View menus.
    static const std::vector<TMenuDef> menus = {
        {"popFileView", "", "",
         {"actOpen2", "actClose2", "actSave2", "actSaveAs2", "-", "actActivate", "actAdd", "actRemove",
          "actRemoveFromProject2"}},
        {"popMessages", "", "", {"actCopyMessagesToClipborad", "actClearMessages"}},
        {"popOutput", "", "", {"actCopyToClipboard", "actClearOutput", "actSelectFont"}},
        {"popConsole", "", "", {"actConsoleCopy", "actConsolePaste", "actConsoleClear", "actConsoleSelectAll"}},
        {"popInput", "", "",
         {"actInputUndo", "actInputRedo", "-", "actInputCut", "actInputCopy", "actInputPaste", "actInputClear",
          "actInputSelectAll"}},
        {"popPages", "", "", {"actClosePage", "actOpenInNewWindow", "{Pages}"}},
    };
    return menus;
}

const TMenuDef* FindMenu(const std::vector<TMenuDef>& table, std::string_view name)
{
    for (const TMenuDef& menu : table)
        if (menu.Name == name)
            return &menu;
    return nullptr;
}

const std::vector<TMenuDef>& ToolbarTable()
{
    static const std::vector<TMenuDef> bars = {
        {"tbrMain", "", "", {"actNew", "actOpen>", "actSave", "actSaveAll"}},
        {"tbrEdit", "", "", {"actCut", "actCopy", "actPaste", "-", "actUndo", "actRedo", "-", "actFind"}},
        {"tbrRun", "", "", {"actCompileandRun>", "actStop", "actDebug", "actStepOver", "actStepInto", "actStepOut"}},
        {"tbrDesktop", "", "", {"{DesktopBox}", "actSaveCurrentDesktop>"}},
    };
    return bars;
}
