// The built-in English language.
#include "lang/LanguageTemplate.h"

#include "lang/StringTable.h"

#include <map>

const std::array<TCheckCaption, 26>& EditorOptionChecks()
{
    static const std::array<TCheckCaption, 26> checks{{
        {"UseSyntaxHighlight", "Use syntax highlight"}, {"AltSetsColumnMode", "Alt sets column mode"},
        {"WantTabs", "Want tabs"}, {"TabsToSpaces", "Tabs to spaces"}, {"SmartTabs", "Smart tabs"},
        {"SmartTabDelete", "Smart tab delete"}, {"ShowScrollHint", "Show scroll hint"},
        {"ScrollHintFollows", "Scroll hint follows mouse"}, {"DisableScrollArrows", "Disable scroll arrows"},
        {"HalfPageScroll", "Half page scroll"}, {"ShowSpecialChars", "Show special chars"},
        {"NoCaret", "No caret"}, {"NoSelection", "No selection"}, {"AutoIndent", "Auto indent"},
        {"GroupUndo", "Group undo"}, {"DragDropEditing", "Drag and drop editing"},
        {"TrimTrailingSpaces", "Trim trailing spaces"}, {"InsertMode", "Insert mode"},
        {"HideSelection", "Hide selection"}, {"EnhanceHomeKey", "Enhance home key"},
        {"HideShowScrollbars", "Hide/show scrollbars"}, {"ScrollByOneLess", "Scroll by one less"},
        {"ScrollPastEOF", "Scroll past end of file"}, {"ScrollPastEOL", "Scroll past end of line"},
        {"MaintainCaretCol", "Maintain caret column"}, {"RightMouseMovesCursor", "Right mouse moves cursor"}}};
    return checks;
}

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Builds the block list with the nesting of the windows' handlers.
class TBuilder {
public:
    std::vector<TTemplateBlock> blocks;

    void Enter(const std::string& name, Keys keys = {})
    {
        Add(name, std::move(keys));
        m_base.push_back(name);
    }
    void Leave() { m_base.pop_back(); }
    void Add(const std::string& name, Keys keys)
    {
        std::string path;
        for (const auto& part : m_base)
            path += part + "/";
        blocks.push_back({path + name, std::move(keys)});
    }
    // Actions and menus: Caption, Hint and Shortcut.
    void Act(const std::string& name, const char* caption, const char* hint = "", const char* shortcut = "")
    {
        Add(name, {{"Caption", caption}, {"Hint", hint}, {"Shortcut", shortcut}});
    }
    void Action(const std::string& name, const char* caption, const char* hint = "", const char* shortcut = "")
    {
        Act("Action:" + name, caption, hint, shortcut);
    }
    // Buttons, labels, tabs, group boxes, check boxes, radio buttons, toolbars: Caption and Hint.
    void Cap(const std::string& name, const char* caption, const char* hint = "")
    {
        Add(name, {{"Caption", caption}, {"Hint", hint}});
    }
    void EnterCap(const std::string& name, const char* caption, const char* hint = "")
    {
        Enter(name, {{"Caption", caption}, {"Hint", hint}});
    }
    // Lists, combo boxes, edit boxes and colour buttons: Hint alone, plus a list key where they have one.
    void Hint(const std::string& name, const char* hint = "") { Add(name, {{"Hint", hint}}); }
    void HintList(const std::string& name, const char* listKey, const char* lines)
    {
        Add(name, {{"Hint", ""}, {listKey, lines}});
    }

private:
    std::vector<std::string> m_base;
};

void MainWindow(TBuilder& b)
{
    b.Enter("Form:Main", {{"Hint", ""}});
    b.Enter("File");
    b.Action("New", "&New", "Create a new source file", "Ctrl+N");
    b.Action("Open", "&Open...", "Open an existing source file", "Ctrl+O");
    b.Action("Reopen", "&Reopen");
    b.Action("OpenFolder", "Open &Folder...", "Open a folder that brings its own CMake or make build as a project");
    b.Action("ReopenFolder", "Reopen Fol&der");
    b.Action("Save", "&Save", "Save the active source file", "Ctrl+S");
    b.Action("SaveAs", "Save &As...", "Save the active source file with a new name");
    b.Action("SaveAll", "Sa&ve All", "Save all open source files", "Shift+Ctrl+S");
    b.Action("Close", "&Close", "Close the active source file", "Ctrl+F4");
    b.Action("CloseAll", "C&lose All", "Close all open source files", "Shift+Ctrl+F4");
    b.Action("Export", "&Export", "Export the active source file to a specified type");
    b.Action("Print", "&Print...", "Print the active source file", "Ctrl+P");
    b.Action("PrintPreview", "P&rint Preview...",
             "Preview how the active source file will appear when printed on a page");
    b.Action("PrintOptions", "Print Options...", "Show the Print options");
    b.Action("PageSetup", "Page Set&up...", "Change setting for the page setup");
    b.Action("Exit", "E&xit Velmo", "Quit the application; prompts to save files", "Alt+F4");
    b.Action("ToHTML", "to &HTML...", "Export the active source file to HTML Document");
    b.Action("ToRTF", "to &RTF...", "Export the active source file to Rich Text Format Document");
    b.Leave();

    b.Enter("Edit");
    b.Action("Undo", "&Undo", "Undo the last action", "Ctrl+Z");
    b.Action("Redo", "&Redo", "Redo the previously undone action", "Shift+Ctrl+Z");
    b.Action("Cut", "&Cut", "Cut out the selection and put it into the Clipboard", "Ctrl+X");
    b.Action("Copy", "C&opy", "Copy the selection and put it into the Clipboard", "Ctrl+C");
    b.Action("Paste", "&Paste", "Paste data in Clipboard into the active source file", "Ctrl+V");
    b.Action("Clear", "C&lear", "Clear selection", "Del");
    b.Action("SelectAll", "&Select All", "Select the entire source file", "Ctrl+A");
    b.Action("Insert", "&Insert", "Insert predefined text");
    b.Action("ToggleBookmarks", "&Toggle Bookmarks");
    b.Action("GotoBookmarks", "&Goto Bookmarks");
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static std::string captions[10], toggleKeys[10], gotoKeys[10];
    for (int i = 0; i < 10; ++i) {
        captions[i] = std::string("&") + digits[i];
        toggleKeys[i] = std::string("Shift+Ctrl+") + digits[i];
        gotoKeys[i] = std::string("Ctrl+") + digits[i];
    }
    for (int i = 0; i < 10; ++i)
        b.Action(std::string("Toggle") + digits[i], captions[i].c_str(), "", toggleKeys[i].c_str());
    for (int i = 0; i < 10; ++i)
        b.Action(std::string("Goto") + digits[i], captions[i].c_str(), "", gotoKeys[i].c_str());
    b.Action("Header", "&Header", "Insert a header");
    b.Action("DateTime", "Current &Date and Time", "Insert current data and time");
    b.Action("IF_THEN", "&IF..THEN..ENDIF");
    b.Action("DO_WHILE", "DO..&WHILE..END DO");
    b.Action("DO_CONTINUE", "&DO..CONTINUE");
    b.Action("STOP_END", "&STOP..END");
    b.Action("ToUpperCase", "To &Upper Case", "Convert to upper case");
    b.Action("ToLowerCase", "To &Lower Case", "Convert to lower case");
    b.Action("ToANSI", "To &ANSI", "Convert to ANSI charset");
    b.Action("ToOEM", "To &OEM", "Convert to OEM charset");
    b.Action("Convert", "&Convert", "Convert the selection or the entire source file to something");
    b.Action("EditorOptions", "&Editor Options...", "Show the editor options");
    b.Leave();

    b.Enter("Search");
    b.Action("Find", "&Find...", "Search a specific text", "Ctrl+F");
    b.Action("SearchAgain", "&Search Again", "Search again the last specified text", "F3");
    b.Action("Replace", "&Replace...", "Search and replace a specific text", "Ctrl+R");
    b.Action("GoTo", "&Go to Line Number...", "Go to a specific line number in the active source file", "Ctrl+G");
    b.Leave();

    b.Enter("View");
    b.Action("MenuBar", "&Menus", "Display or hide the Menu toolbar", "F11");
    b.Action("Files", "&Files", "Display or hide the Files window");
    b.Action("Messages", "M&essages", "Display or hide the Messages window");
    b.Action("StatusBar", "&Statusbar", "Display or hide the Status toolbar");
    b.Action("Toolbars", "&Toolbars", "Display or hide some toolbar");
    b.Action("MainBar", "&Main", "Display or hide the Main toolbar");
    b.Action("EditBar", "&Edit", "Display or hide the Edit toolbar");
    b.Action("RunBar", "&Run", "Display or hide the Run toolbar");
    b.Action("Output", "&Output", "Display or hide the Output window");
    b.Leave();

    b.Enter("Project");
    b.Action("NewProject", "&New Project", "Create a new project with a new source file");
    b.Action("OpenProject", "&Open Project...", "Open an existing project");
    b.Action("SaveProject", "&Save Project", "Save the active project and its source files");
    b.Action("SaveProjectAs", "Save Project As...");
    b.Action("CloseProject", "&Close Project", "Close the active project and its source files");
    b.Action("AddToProject", "Add To Project...");
    b.Action("AddActiveToProject", "Add Active &File To Project", "Add the source file in front to the active project");
    b.Action("RemoveFromProject", "Remove From Project...");
    b.Action("SetActiveProject", "Set Active Project...", "", "Ctrl+F12");
    b.Action("ProjectOptions", "Project Options...", "Show the project options");
    b.Action("FolderOptions", "Fol&der Options...",
             "Choose the build type, cache entries, target and program of the folder's own build");
    b.Leave();

    b.Enter("Run");
    b.Action("Compile", "&Compile", "Compile the active source file", "Ctrl+F9");
    b.Action("Run", "&Execute", "Execute the compiled file of the active source file", "Shift+F9");
    b.Action("Analyze", "&Analyze", "Analyze the active source file", "F4");
    b.Action("CompileandRun", "&Run", "Compile and execute the active source file", "F9");
    b.Action("CompileAll", "Compile All", "Compile all open source files", "Shift+Ctrl+F9");
    b.Action("AnalyzeAll", "A&nalyze all", "Analyze all open source files");
    b.Action("Debug", "&Debug", "Debug the active source file", "F8");
    b.Action("Stop", "&Stop", "Stop the running process of the active source file", "Ctrl+F2");
    b.Action("StepOver", "Step &Over", "Run the program to the next line of the current routine", "F7");
    b.Action("StepInto", "Step &Into", "Run the program to the next line, into a routine it calls", "Shift+F7");
    b.Action("StepOut", "Step O&ut", "Run the program until the current routine returns", "Ctrl+F7");
    b.Action("RunToCursor", "Run to &Cursor", "Run the program to the line of the cursor", "Shift+F8");
    b.Action("Pause", "&Pause", "Pause the debugged program where it is");
    b.Action("ToggleBreakpoint", "Toggle &Breakpoint", "Set or clear a breakpoint on the line of the cursor", "F5");
    b.Action("CompilationOptions", "C&ompilation Options...", "Show the compilation options");
    b.Action("RunWithPIF", "Run in a terminal &window (with the PIF settings)");
    b.Action("RunWithBAT", "Run through a shell &script");
    b.Action("RunDirectly", "Run direc&tly");
    b.Action("RunWithCommandPrompt", "Run in a terminal with a s&hell");
    b.Action("RunWithEmulator", "Run in the Co&nsole Emulator");
    b.Leave();

    b.Enter("Options");
    b.Action("EnvironmentOptions", "&Environment Options...", "Show the environment options");
    b.Action("Visual", "&Visual", "Change visual");
    b.Action("Theme", "Theme:", "Change theme");
    b.Action("MergeStatusbar", "&Merge Statusbar", "Merge Editor statusbar with the Main statusbar");
    b.Action("IconStyle", "&Icon Style", "Change icon style");
    b.Action("XP", "&XP", "XP icon style");
    b.Action("Gnome", "&Gnome", "Gnome icon style");
    b.Action("Old", "&Old", "Old icon style");
    b.Action("TextStyle", "&Text Style", "Change toolbars text style");
    b.Action("Right", "&Right", "Right alignment text style");
    b.Action("Bottom", "&Bottom", "Bottom alignment text style");
    b.Action("FlatMenuStyle", "&Flat Menu Style", "Change Flat Menu style");
    b.Action("Auto", "&Auto", "Auto-enable Flat Menu style");
    b.Action("Enable", "&Enable", "Enable Flat Menu style");
    b.Action("Stretch", "&Stretch toolbars", "Stretch toolbars");
    b.Action("EnableInput", "Enabled");
    b.Leave();

    b.Enter("Tools");
    b.Action("ToolsOptions", "Tools Options...", "Show the tools options");
    b.Action("MSDOSPrompt", "Open a &terminal here", "Open a terminal window in the current folder");
    b.Action("WindowsExplorer", "Open the &file manager here", "Open the current folder in the file manager");
    b.Action("Calculator", "&Calculator", "Open the desktop's calculator");
    b.Action("Translate", "&Translate Velmo (Parlex)", "Translate yourself the Velmo");
    b.Leave();

    b.Enter("Windows");
    b.Action("VerticalTile", "Tile &Vertically", "Arrange windows vertically as non-overlapping tiles");
    b.Action("HorizontalTile", "Tile &Horizontally", "Arrange windows horizontally as non-overlapping tiles");
    b.Action("Cascade", "&Cascade", "Cascade the windows on the screen");
    b.Action("ArrangeIcons", "&Arrange Icons", "Arrange minimized windows on the screen");
    b.Action("CloseAll2", "C&lose All", "Close all windows on the screen", "Shift+Ctrl+F4");
    b.Action("MinimizeAll", "&Minimize All", "Minimize all windows on the screen", "Ctrl+M");
    b.Action("FullScreen", "&Full Screen", "Expands the view to fill the entire screen or restore it", "F12");
    b.Action("Next", "&Next", "Activate next source file", "Ctrl+Tab");
    b.Action("Previous", "&Previous", "Activate previous source file", "Shift+Ctrl+Tab");
    b.Leave();

    b.Enter("Help");
    b.Action("Help", "&Help", "Display the documentation");
    b.Action("Contents", "&Contents", "Display the table of contents for the documentation");
    b.Action("Tutorial", "Fortran &Tutorial", "Display Fortran Tutorial");
    b.Action("ProgramLanguage", "&Program language...", "Change the language of the Velmo");
    b.Action("G77Manual", "&Using and Porting GNU Fortran Manual",
             "Display 'Using and Porting GNU Fortran Manual'");
    b.Action("FtnchekManual", "Ft&nchek Manual", "Display 'Ftnchek Manual'");
    b.Action("GDBManual", "D&ebugging with GDB Manual", "Display 'Debugging with GDB Manual'");
    b.Action("Donations", "&Donations...", "Please help the Velmo project, donate...");
    b.Action("VelmoProjectWebsite", "&Velmo Project website", "Go to Velmo Project website");
    b.Action("About", "&About Velmo...", "Display general information about Velmo");
    b.Leave();

    b.Enter("Misc");
    b.Action("ClearHistory", "&Clear History List", "Clear all files in history list");
    b.Action("ClearMessages", "&Clear Messages", "Clear all messages");
    b.Action("ClearOutput", "&Clear Output", "Clear all output");
    b.Action("CopyToClipboard", "C&opy to Clipboard", "Copy all to Clipboard");
    b.Action("SelectFont", "&Select Font", "Change Font");
    b.Leave();

    b.Act("Menu:File", "&File");
    b.Act("Menu:Edit", "&Edit");
    b.Act("Menu:Search", "&Search");
    b.Act("Menu:View", "&View");
    b.Act("Menu:Project", "&Project");
    b.Act("Menu:Run", "&Run");
    b.Act("Menu:Options", "&Options");
    b.Act("Menu:Tools", "&Tools");
    b.Act("Menu:Window", "&Window");
    b.Act("Menu:Help", "&Help");
    b.Act("Menu:Pages", "Pages");
    b.Cap("Toolbar:ConsoleEmulator", "Console Emulator");
    b.Cap("Toolbar:Desktop", "Desktop");
    b.Cap("Toolbar:Edit", "Edit");
    b.Cap("Toolbar:Files", "Files");
    b.Cap("Toolbar:Input", "Input Data");
    b.Cap("Toolbar:Main", "Main");
    b.Cap("Toolbar:Menu", "Menu");
    b.Cap("Toolbar:Messages", "Messages");
    b.Cap("Toolbar:Output", "Output");
    b.Cap("Toolbar:Run", "Run");
    b.Hint("List:Files");
    b.Hint("List:Messages");
    b.Add("Form:Open", {{"Title", "Open"}});
    b.Add("Form:Save", {{"Title", "Save As"}});
    b.Leave();
}

void SearchOptionGroups(TBuilder& b, bool replace)
{
    b.EnterCap("GroupBox:Options", "Options");
    b.Cap("CheckBox:CaseSensitive", "&Case sensitive");
    b.Cap("CheckBox:WholeWordsOnly", "&Whole words only");
    if (replace)
        b.Cap("CheckBox:Prompt", "&Prompt on replace");
    b.Leave();
    b.EnterCap("GroupBox:Direction", "Direction");
    b.Cap("RadioButton:Forward", replace ? "&Forward" : "F&orward");
    b.Cap("RadioButton:Backward", "&Backward");
    b.Leave();
    b.EnterCap("GroupBox:Scope", "Scope");
    b.Cap("RadioButton:Global", "&Global");
    b.Cap("RadioButton:SelectedText", "&Selected text");
    b.Leave();
    b.EnterCap("GroupBox:Origin", "Origin");
    b.Cap("RadioButton:FromCursor", replace ? "Fr&om cursor" : "F&rom cursor");
    b.Cap("RadioButton:EntireScope", "&Entire scope");
    b.Leave();
}

void SmallWindows(TBuilder& b)
{
    b.EnterCap("Form:About", "About Velmo");
    b.Cap("Button:OK", "OK");
    b.Leave();

    b.EnterCap("Form:Find", "Find Text");
    b.EnterCap("Tab:Find", "&Find");
    b.Cap("Label:Find", "&Text to find:");
    b.Hint("ComboBox:Find");
    SearchOptionGroups(b, false);
    b.Leave();
    b.Cap("Button:OK", "OK");
    b.Cap("Button:Cancel", "Cancel");
    b.Cap("Button:Help", "&Help");
    b.Leave();

    b.EnterCap("Form:Goto", "Go to Line Number");
    b.Cap("Label:Goto", "&Enter new line number:");
    b.Hint("ComboBox:Goto");
    b.Cap("Button:OK", "OK");
    b.Cap("Button:Cancel", "Cancel");
    b.Leave();

    b.EnterCap("Form:Language", "Language selector");
    b.Cap("Label:Language", "Language selector");
    b.Cap("Label:Please...", "Please select your language.");
    b.Cap("Label:AvailableLanguages", "Available Languages:");
    b.Hint("List:Language");
    b.Cap("Button:OK", "OK");
    b.Cap("Button:Cancel", "Cancel");
    b.Leave();
}

void OptionsDialog(TBuilder& b)
{
    b.EnterCap("Form:Options", "Options");

    b.EnterCap("Tab:General", "General");
    b.Cap("CheckBox:NewWindowMaximized", "&New window maximized");
    b.Cap("CheckBox:StartWithNewSourceFile", "&Start with new source file");
    b.Cap("CheckBox:FullFilePath", "&Full file path on title bar");
    b.Cap("CheckBox:ANSIText", "ANS&I text");
    b.Cap("CheckBox:SplashScreen", "S&how splash screen");
    b.Cap("CheckBox:AutoExpandMessages", "A&uto expand Messages");
    b.Cap("CheckBox:AutoSaveBeforeContinue", "Auto sa&ve before continue");
    b.Cap("CheckBox:CreateBackupFile", "&Create backup file");
    b.Cap("Label:Theme", "&Theme:");
    b.Hint("ComboBox:Theme");
    b.Leave();

    b.EnterCap("Tab:Editor", "Editor");
    b.EnterCap("Tab:Options", "Options");
    for (const TCheckCaption& option : EditorOptionChecks())
        b.Cap(std::string("CheckBox:") + option.name, option.caption);
    b.Cap("Label:MaxLineWidth", "Max line width:");
    b.Hint("ComboBox:MaxLineWidth");
    b.Cap("CheckBox:AutoSizeMaxLineWidth", "Auto size max line width");
    b.Cap("Label:UndoLimit", "Undo limit:");
    b.Hint("ComboBox:UndoLimit");
    b.Cap("Label:TabStops", "Tab stops:");
    b.Hint("ComboBox:TabStops");
    b.Leave();

    b.EnterCap("Tab:Display", "Display");
    b.EnterCap("GroupBox:Gutter", "Gutter");
    b.Cap("CheckBox:GutterVisible", "Visible");
    b.Cap("CheckBox:GutterAutosize", "Autosize");
    b.Cap("CheckBox:GutterShowLineNumbers", "Show line numbers");
    b.Cap("CheckBox:GutterStartAtZero", "Start at zero");
    b.Cap("CheckBox:UseGutterFont", "Use gutter font");
    b.Cap("CheckBox:GutterLeadingZeros", "Leading zeros");
    b.Cap("Label:GutterWidth", "Gutter width:");
    b.Hint("ComboBox:GutterWidth");
    b.Cap("Button:GutterFont", "Font");
    b.Leave();
    b.EnterCap("GroupBox:VerticalLine", "Vertical line");
    b.Cap("CheckBox:ShowVerticalLine", "Show vertical line");
    b.Cap("Label:VerticalLineColor", "Color:");
    b.Cap("Label:VerticalLineColumn", "Columns:");
    b.Hint("ComboBox:VerticalLine");
    b.Leave();
    static const char* const carets = "Vertical Line\r\nHorizontal Line\r\nHalf Block\r\nBlock";
    b.Cap("Label:InsertCaret", "Insert caret:");
    b.HintList("ComboBox:InsertCaret", "Items", carets);
    b.Cap("Label:OverwriteCaret", "Overwrite caret:");
    b.HintList("ComboBox:OverwriteCaret", "Items", carets);
    b.Cap("Label:Font", "Font:");
    b.Hint("ComboBox:Font");
    b.Cap("Label:Size", "Size:");
    b.Hint("ComboBox:Size");
    b.Cap("Label:FontDisplay", "AaBbYyZz");
    b.Leave();

    b.EnterCap("Tab:Color", "Color");
    b.Cap("Label:Elements", "Elements:");
    b.HintList("List:Elements", "Items", "Comment\r\nIdentifier\r\nKeyword\r\nNumber\r\nSpace\r\nString\r\nSymbol\r\nError line\r\n"
               "Past last column");
    b.Cap("Label:Colors", "Colors:");
    b.Hint("List:Colors");
    b.Cap("Button:ColorFG", "FG", "Foreground color");
    b.Cap("Button:ColorBG", "BG", "Background color");
    b.EnterCap("GroupBox:TextAttributes", "Text attributes");
    b.Cap("CheckBox:Bold", "&Bold");
    b.Cap("CheckBox:Italic", "&Italic");
    b.Cap("CheckBox:Underline", "&Underline");
    b.Leave();
    b.EnterCap("GroupBox:Default", "Use default for");
    b.Cap("CheckBox:Foreground", "&Foreground");
    b.Cap("CheckBox:Background", "Bac&kground");
    b.Leave();
    b.Add("Edit:Sample", {{"Hint", ""},
                          {"Lines", "C Comments\r\n      PROGRAM TEST\r\n      INTEGER SHOW_SUM (A,B)\r\n"
                                    "        INTEGER A,B        ! Comment\r\n        A=2000\r\n"
                                    "        PRINT *,'Strings here'\r\n      RETURN,        !Error line\r\n"
                                    "      END"},
                          {"ErrorLine", "7"}});
    b.Cap("CheckBox:MarkPastLastColumn", "&Mark text past the last column (fixed form)");
    b.Leave();
    b.Leave();  // Tab:Editor

    b.EnterCap("Tab:Run", "Run");
    b.Cap("CheckBox:AutoShowOutput", "Auto show &Output");
    b.Cap("CheckBox:AutoShowMessages", "Auto show &Messages");
    b.Cap("CheckBox:MinimizeOnRun", "Minimize on &run");
    b.Cap("CheckBox:MinimizeOnDebug", "Minimize on &debug");
    b.Cap("CheckBox:InWindowDebugger", "De&bug in the main window (with its panels), not in a terminal");
    b.Cap("CheckBox:IgnoreAnalyzer", "&Ignore analyzer errors");
    b.Cap("Label:ProcessPriority", "Process priority:");
    b.EnterCap("GroupBox:Parameters", "Parameters");
    b.EnterCap("GroupBox:Compiler", "Compiler");
    b.Cap("Label:Options", "Options:");
    b.Hint("ComboBox:Options");
    b.Cap("Label:Libraries", "Libraries:");
    b.Hint("ComboBox:Libraries");
    b.Leave();
    b.Cap("Label:Analyzer", "Analyzer:");
    b.Hint("ComboBox:AnalyzerParameters");
    b.Cap("Label:Debugger", "Debugger:");
    b.Hint("ComboBox:DebuggerParameters");
    b.Leave();
    b.EnterCap("GroupBox:RunWith", "Run with");
    b.Cap("RadioButton:PIF", "Run in a terminal &window (with the PIF settings)");
    b.Cap("RadioButton:BAT", "Run through a shell &script");
    b.Cap("RadioButton:EXE", "Run direc&tly");
    b.Cap("RadioButton:Console", "Run in a terminal with a s&hell");
    b.Cap("RadioButton:Emulator", "Run in the Co&nsole Emulator");
    b.Leave();
    b.EnterCap("GroupBox:Build", "Build");
    b.Cap("CheckBox:Incremental", "Compile onl&y the sources that changed");
    b.Cap("Label:Workers", "Compile &jobs at once (0: one per core):");
    b.Hint("Edit:Workers");
    b.Cap("Label:PanelLineLimit", "Lines &kept in the Output and Console panels (0: all):");
    b.Hint("Edit:PanelLineLimit");
    b.Cap("CheckBox:CloseProgress", "Close the &progress window after a build without errors");
    b.Leave();
    b.Leave();

    b.EnterCap("Tab:Print", "Print");
    b.EnterCap("Tab:MarginOptions", "Margins/Options");
    b.Cap("Label:Units", "Units:");
    b.HintList("ComboBox:Units", "Items", "mm\r\ncm\r\nInches\r\nThousandths of inches");
    static const char* const margins[][2] = {{"Left", "Left:"},     {"Right", "Right:"},   {"Top", "Top:"},
                                             {"Bottom", "Bottom:"}, {"Gutter", "Gutter:"}, {"Header", "Header:"},
                                             {"Footer", "Footer:"}};
    for (const auto& m : margins) {
        b.Cap(std::string("Label:") + m[0], m[1]);
        b.Hint(std::string("Edit:") + m[0]);
    }
    b.EnterCap("GroupBox:HeaderFooter", "Header/Footer");
    static const char* const indents[][2] = {{"InternalMargin", "Internal margin:"},
                                             {"LeftTextIndent", "Left text indent:"},
                                             {"RightTextIndent", "Right text indent:"}};
    for (const auto& m : indents) {
        b.Cap(std::string("Label:") + m[0], m[1]);
        b.Hint(std::string("Edit:") + m[0]);
    }
    b.Leave();
    b.Cap("CheckBox:MirrorMargins", "Mirror margins");
    b.Cap("CheckBox:LineNumbers", "Line numbers");
    b.Cap("CheckBox:LineNumbersInMargin", "Line numbers in margin");
    b.Cap("CheckBox:SyntaxPrint", "Syntax print");
    b.Cap("CheckBox:UseColors", "Use colors");
    b.Cap("CheckBox:WrapLines", "Wrap lines");
    b.Leave();
    b.EnterCap("Tab:HeaderFooter", "Header/Footer");
    for (bool header : {true, false}) {
        b.EnterCap(header ? "GroupBox:Header" : "GroupBox:Footer", header ? "Header" : "Footer");
        b.Cap("RadioButton:Left", header ? "&Left Text" : "Le&ft Text");
        b.Cap("RadioButton:Center", header ? "&Center Text" : "Center Te&xt");
        b.Cap("RadioButton:Right", header ? "&Right Text" : "Rig&ht Text");
        b.Hint(header ? "Edit:Header" : "Edit:Footer");
        b.Cap("CheckBox:Mirror", header ? "&Mirror" : "M&irror");
        b.EnterCap("GroupBox:Appearance", "Appearance");
        b.Cap(header ? "CheckBox:LineUnder" : "CheckBox:LineAbove", header ? "Line &under" : "Li&ne above");
        b.Hint(header ? "Button:LineUnderColor" : "Button:LineAboveColor");
        b.Cap("CheckBox:Box", header ? "&Box" : "B&ox");
        b.Cap("CheckBox:Shadow", header ? "&Shadow" : "Sha&dow");
        b.Hint("Button:ShadowColor");
        b.Leave();
        b.Leave();
    }
    b.Leave();
    b.Cap("Tab:PageSample", "Page Sample");
    b.Leave();  // Tab:Print

    b.EnterCap("Tab:Others", "Others");
    b.Cap("Button:AssociateFiles", "Ass&ociate .f files to Velmo");
    b.Cap("Button:DesktopShortcut", "Create Shortcut on &Desktop");
    b.Cap("Button:StartMenuShortcut", "Create Shortcut in &Start Menu");
    b.Cap("Button:ProgramsGroup", "Create Programs &Group");
    b.EnterCap("GroupBox:Messages", "Messages");
    b.Cap("CheckBox:HidingMenuBar", "Hiding menu bar");
    b.Cap("CheckBox:MenuBarIsHidden", "Menu bar is hidden");
    b.Cap("CheckBox:ClearHistoryList", "Clear history list");
    b.Cap("CheckBox:AssociateFiles", "Associate files");
    b.Cap("CheckBox:InstallFileMissing", "Install file missing");
    b.Cap("CheckBox:SaveBeforeContinue", "Save before continue");
    b.Leave();
    b.Leave();

    b.Cap("Button:OK", "OK");
    b.Cap("Button:Cancel", "Cancel");
    b.Cap("Button:Apply", "&Apply");
    b.Action("LineAttributes", "Line attributes");
    for (const char* macro : {"TITLE", "PAGENUM", "PAGECOUNT", "DATE", "TIME", "DATETIME", "TIMEDATE"}) {
        std::string text = std::string("$") + macro + "$";
        b.Action(macro, text.c_str());
    }
    b.Leave();
}

void OtherWindows(TBuilder& b)
{
    b.EnterCap("Form:PrintPreview", "Print Preview");
    b.Action("First", "First page", "Go to the first page");
    b.Action("Previous", "Previous page", "Go to the previous page");
    b.Action("Next", "Next page", "Go to the next page");
    b.Action("Last", "Last page", "Go to the last page");
    b.Action("ZoomIn", "Zoom in", "Zoom in");
    b.Action("ZoomOut", "Zoom out", "Zoom out");
    b.Action("Close", "Close", "Close the print preview");
    b.EnterCap("Toolbar:PrintPreview", "Print Preview");
    b.Cap("Label:Page", "Page");
    b.Cap("Edit:Page", "", "Page number");
    b.Cap("Label:Of", "of");
    b.HintList("ComboBox:Zoom", "Strings",
               "500%\r\n400%\r\n200%\r\n150%\r\n100%\r\n75%\r\n50%\r\n25%\r\n10%\r\nPage width\r\nFit to page");
    b.Leave();
    b.Leave();

    b.EnterCap("Form:Process", "Process");
    b.Cap("Label:Processing", "Processing:");
    b.Cap("Label:File", "*");
    b.Cap("Label:Message", "Running Analyzer...");
    b.Cap("Label:Lines", "Lines:");
    b.Cap("Label:Hits", "Hits:");
    b.Cap("Label:Errors", "Errors:");
    b.Cap("Button:Cancel", "Cancel");
    b.Leave();

    b.EnterCap("Form:Replace", "Replace Text");
    b.Cap("Label:Find", "&Text to find:");
    b.Hint("ComboBox:Find");
    b.Cap("Label:Replace", "&Replace with:");
    b.Hint("ComboBox:Replace");
    SearchOptionGroups(b, true);
    b.Cap("Button:OK", "OK");
    b.Cap("Button:ReplaceAll", "Replace &All");
    b.Cap("Button:Cancel", "Cancel");
    b.Cap("Button:Help", "&Help");
    b.Leave();
}

std::vector<TTemplateBlock> BuildBlocks()
{
    TBuilder b;
    MainWindow(b);
    SmallWindows(b);
    OptionsDialog(b);
    OtherWindows(b);
    return std::move(b.blocks);
}

// A value in the form that reads back as the same text: bare when it survives trimming and holds no
// quote or brace, a list for several lines, quoted otherwise.
std::string FormatValue(const std::string& text, const std::string& indent)
{
    auto quote = [](const std::string& line) {
        std::string q = "\"";
        for (char c : line) {
            q += c;
            if (c == '"')
                q += '"';
        }
        return q + "\"";
    };
    if (text.find("\r\n") != std::string::npos) {
        std::string out = "{";
        size_t start = 0;
        for (;;) {
            size_t end = text.find("\r\n", start);
            out += quote(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            out += "\r\n" + indent + "  ";
            start = end + 2;
        }
        return out + "\r\n" + indent + "}";
    }
    bool bare = text.find_first_of("\"{}\r\n") == std::string::npos &&
                (text.empty() || (static_cast<unsigned char>(text.front()) > 32 &&
                                  static_cast<unsigned char>(text.back()) > 32));
    return bare ? text : quote(text);
}

void WriteKey(std::string& out, const std::string& indent, const std::string& key, const std::string& text)
{
    std::string value = FormatValue(text, indent);
    out += indent + key + " =" + (value.empty() ? "" : " " + value) + "\r\n";
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string RenderTemplate()
{
    std::string out;
    out += "INFO {\r\n";
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"Author", "Your name"},
             {"Email", "Your email"},
             {"LangID", "Optional language ID"},
             {"Language", "Language"},
             {"Version", "File version"}})
        WriteKey(out, "  ", key, text);
    out += "}\r\n";

    out += "STRINGS {\r\n";
    for (int i = 0; i < TemplateStringCount; ++i)
        WriteKey(out, "  ", StringName(i), TemplateString(i));
    WriteKey(out, "  ", "ColorFG", "FG");
    WriteKey(out, "  ", "ColorBG", "BG");
    for (int i = 0; i < MessageBoxTextCount; ++i)
        WriteKey(out, "  ", MessageBoxKey(i), BuiltInMessageBoxText(i));
    for (int i = 0; i < PriorityNameCount; ++i)
        WriteKey(out, "  ", PriorityKey(i), BuiltInPriorityName(i));
    for (int i = 0; i < InfoLabelCount; ++i)
        WriteKey(out, "  ", InfoLabelKey(i), BuiltInInfoLabel(i));
    out += "}\r\n";

    out += "OBJECTS {\r\n";
    std::vector<std::string> open;  // blocks open below "OBJECTS"
    auto indentOf = [](size_t depth) { return std::string(2 * (depth + 1), ' '); };
    for (const auto& block : TemplateBlocks()) {
        std::vector<std::string> parts = SplitPath(block.path);
        size_t common = 0;
        while (common < open.size() && common + 1 < parts.size() && open[common] == parts[common])
            ++common;
        while (open.size() > common) {
            open.pop_back();
            out += indentOf(open.size()) + "}\r\n";
        }
        for (size_t i = common; i < parts.size(); ++i) {
            out += indentOf(open.size()) + parts[i] + " {\r\n";
            open.push_back(parts[i]);
        }
        for (const auto& [key, text] : block.keys)
            WriteKey(out, indentOf(open.size()), key, text);
    }
    while (!open.empty()) {
        open.pop_back();
        out += indentOf(open.size()) + "}\r\n";
    }
    out += "}\r\n";
    return out;
}

}  // namespace

const std::vector<TTemplateBlock>& TemplateBlocks()
{
    static const std::vector<TTemplateBlock> blocks = BuildBlocks();
    return blocks;
}

const TTemplateBlock* FindTemplateBlock(const std::string& path)
{
    static const std::map<std::string, const TTemplateBlock*> index = [] {
        std::map<std::string, const TTemplateBlock*> m;
        for (const auto& block : TemplateBlocks())
            m.emplace(block.path, &block);
        return m;
    }();
    auto it = index.find(path);
    return it == index.end() ? nullptr : it->second;
}

std::string TemplateText(const std::string& path, const std::string& key)
{
    if (const TTemplateBlock* block = FindTemplateBlock(path))
        for (const auto& [name, text] : block->keys)
            if (name == key)
                return text;
    return std::string();
}

const std::vector<std::string>& TemplateFormNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& block : TemplateBlocks())
            if (block.path.rfind("Form:", 0) == 0 && block.path.find('/') == std::string::npos)
                n.push_back(block.path.substr(5));
        return n;
    }();
    return names;
}

const std::string& ParlexTemplateText()
{
    static const std::string text = RenderTemplate();
    return text;
}
