// The fixed table of Velmo's settings.
#include "config/ConfigTable.h"

#include <cassert>

// Item::InstallBinFiles and Item::InstallLibFiles name the files of the GNU toolchain as Debian installs it: the driver, analyser,
// preprocessor, assembler and linker in the "Bin Path" folder, the compiler proper, start-up objects and
// run-time libraries in gfortran's own library folder ("Lib Path").
// A table laid out by hand.
// clang-format off
static const ConfigItem kItems[ConfigItemCount] = {
    {"Desktop", "Desktop", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 0
    {"Desktop", "Running desktop", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 1
    {"Desktop", "Main window", ConfigKind::String, ConfigForm::Plain, false, ",,,,,", 0}, // 2
    {"Desktop", "Menu toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,,,,,,", 0}, // 3
    {"Desktop", "Files window", ConfigKind::String, ConfigForm::Plain, false, "1,LeftMiddleDock,LeftMiddleDock,,,,,112,", 0}, // 4
    {"Desktop", "Messages window", ConfigKind::String, ConfigForm::Plain, false, "1,BottomMiddleDock,BottomMiddleDock,,,,,,240", 0}, // 5
    {"Desktop", "Output window", ConfigKind::String, ConfigForm::Plain, false, "1,BottomMiddleDock,BottomMiddleDock,,,,,,240", 0}, // 6
    {"Desktop", "Main toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,,,,,,", 0}, // 7
    {"Desktop", "Edit toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,,,,,,", 0}, // 8
    {"Desktop", "Run toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,,,,,,", 0}, // 9
    {"Desktop", "Desktop toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,,,,,,", 0}, // 10
    {"Desktop", "Console Emulator window", ConfigKind::String, ConfigForm::Plain, false, "1,RightMiddleDock,RightMiddleDock,,,,,150,", 0}, // 11
    {"Desktop", "Input window", ConfigKind::String, ConfigForm::Plain, false, "1,RightMiddleDock,RightMiddleDock,,,,,150,", 0}, // 12
    {"Desktop", "Console Emulator window restore dock", ConfigKind::String, ConfigForm::Plain, false, "RightMiddleDock", 0}, // 13
    {"Desktop", "Statusbar", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 14
    {"Desktop", "Theme name", ConfigKind::String, ConfigForm::Plain, false, "Aluminum", 0}, // 15
    {"Desktop", "Text style", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 16
    {"Desktop", "Stretch", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 17
    {"Desktop", "Print Preview toolbar", ConfigKind::String, ConfigForm::Plain, false, "1,TopOuterDock,TopOuterDock,0,0,0,0,0,0", 0}, // 18
    {"General", "Language file", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 19
    {"General", "New window maximized", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 20
    {"General", "Start with new source file", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 21
    {"General", "Full path in window title", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 22
    {"General", "ANSI text", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 23
    {"General", "Flat Menu style", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 24
    {"General", "Show splash screen", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 25
    {"General", "Auto expand messages", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 26
    {"General", "Zoom", ConfigKind::Integer, ConfigForm::Plain, false, "", 100}, // 27
    {"General", "Output font", ConfigKind::String, ConfigForm::Plain, false, "Terminal,8,$80000008,255,-11,0,0,0,0,0", 0}, // 28
    {"General", "Merge Statusbar", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 29
    {"General", "Auto save before continue", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 30
    {"General", "Create backup file", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 31
    {"General", "Enable input", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 32
    {"History", "H", ConfigKind::String, ConfigForm::List, false, "", 0}, // 33
    {"Advanced", "Analyzer Format", ConfigKind::String, ConfigForm::Plain, false, "-nonovice -quiet -wrap=999 %s %s", 0}, // 34
    {"Advanced", "Compiler Format", ConfigKind::String, ConfigForm::Plain, false, "-S %s %s -o %s %s", 0}, // 35
    {"Advanced", "Debugger Format", ConfigKind::String, ConfigForm::Plain, false, "%s %s", 0}, // 36
    {"Advanced\\Error", "Error", ConfigKind::String, ConfigForm::List, false, "ERROR", 0}, // 37
    {"Advanced\\Warning", "Warning", ConfigKind::String, ConfigForm::List, false, "WARNING\r\nNONPORTABLE", 0}, // 38
    {"Advanced\\Maybe", "Maybe", ConfigKind::String, ConfigForm::List, false, "POSSIBLY", 0}, // 39
    {"Install", "Analyzer Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 40
    {"Install", "Compiler Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 41
    {"Install", "Debugger Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 42
    {"Install", "Ftnchek Manual Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 43
    {"Install", "G77 Manual Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 44
    {"Install", "GDB Manual Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 45
    {"Install", "Help Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 46
    {"Install", "Tutorial Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 47
    {"Install", "Parlex Extension", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 48
    {"Install", "Install Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 49
    {"Install", "Language Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 50
    {"Install", "Bin Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 51
    {"Install", "Lib Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 52
    {"Install", "Temp Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 53
    {"Install", "Doc Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 54
    {"Install", "Start Menu Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 55
    {"Install", "Programs Group Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 56
    {"Install", "Desktop Path", ConfigKind::String, ConfigForm::Plain, false, "", 0}, // 57
    {"Install\\Bin", "B", ConfigKind::String, ConfigForm::List, false, "as\r\ncpp\r\nftnchek\r\ngfortran\r\nld", 0}, // 58
    {"Install\\Lib", "L", ConfigKind::String, ConfigForm::List, false, "crtbegin.o\r\ncrtend.o\r\nf951\r\nlibgcc.a\r\nlibgfortran.a\r\nlibgfortran.so", 0}, // 59
    {"Editor", "Syntax highlight", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 60
    {"Editor", "Alt sets column mode", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 61
    {"Editor", "Want tabs", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 62
    {"Editor", "Tabs to spaces", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 63
    {"Editor", "Smart tabs", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 64
    {"Editor", "Smart tab delete", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 65
    {"Editor", "Show scroll hint", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 66
    {"Editor", "Scroll hint follows mouse", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 67
    {"Editor", "Disable scroll arrows", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 68
    {"Editor", "Half page scroll", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 69
    {"Editor", "Show special chars", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 70
    {"Editor", "No Caret", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 71
    {"Editor", "No Selection", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 72
    {"Editor", "Auto indent", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 73
    {"Editor", "Group undo", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 74
    {"Editor", "Drag and drop editing", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 75
    {"Editor", "Trim trailing spaces", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 76
    {"Editor", "Insert mode", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 77
    {"Editor", "Hide selection", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 78
    {"Editor", "Enhance Home key", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 79
    {"Editor", "Hide scrollbars as necessary", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 80
    {"Editor", "Scroll by one less", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 81
    {"Editor", "Scroll past end of file", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 82
    {"Editor", "Scroll past end of line", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 83
    {"Editor", "Maintain caret column", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 84
    {"Editor", "Right mouse moves cursor", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 85
    {"Editor", "Max line width", ConfigKind::Integer, ConfigForm::Plain, false, "", 1024}, // 86
    {"Editor", "Auto-size 'Max line width'", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 87
    {"Editor", "Undo limit", ConfigKind::Integer, ConfigForm::Plain, false, "", 1024}, // 88
    {"Editor", "Tab stops", ConfigKind::Integer, ConfigForm::Plain, false, "", 8}, // 89
    {"Editor", "Gutter: Visible", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 90
    {"Editor", "Gutter: Autosize", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 91
    {"Editor", "Gutter: Show line numbers", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 92
    {"Editor", "Gutter: Start at zero", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 93
    {"Editor", "Use Gutter font", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 94
    {"Editor", "Gutter font", ConfigKind::String, ConfigForm::Plain, false, "Terminal,8,$80000008,1,-11,0,0,0,0,0", 0}, // 95
    {"Editor", "Gutter: Show leading zeros", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 96
    {"Editor", "Show Vertical Line", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 97
    {"Editor", "Vertical Line color", ConfigKind::Integer, ConfigForm::Plain, false, "", 12632256}, // 98
    {"Editor", "Gutter width", ConfigKind::Integer, ConfigForm::Plain, false, "", 30}, // 99
    {"Editor", "Vertical Line column", ConfigKind::String, ConfigForm::Plain, false, "5,6,72", 0}, // 100
    {"Editor", "Insert Caret", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 101
    {"Editor", "Overwrite Caret", ConfigKind::Integer, ConfigForm::Plain, false, "", 3}, // 102
    {"Editor", "Font", ConfigKind::String, ConfigForm::Plain, false, "Courier New", 0}, // 103
    {"Editor", "Font size", ConfigKind::Integer, ConfigForm::Plain, false, "", 9}, // 104
    {"Editor", "Highlight active line", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 105
    {"Editor", "Active line color", ConfigKind::Integer, ConfigForm::Plain, false, "", 14735313}, // 106
    {"Run", "Autoshow Output window", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 107
    {"Run", "Autoshow Messages window", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 108
    {"Run", "Minimize on run", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 109
    {"Run", "Minimize on debug", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 110
    {"Run", "Ignore analyzer errors", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 111
    {"Run", "Process priority", ConfigKind::Integer, ConfigForm::Plain, false, "", 3}, // 112
    {"Run", "Run with", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 113
    {"Project", "Debug information", ConfigKind::Boolean, ConfigForm::Plain, true, "", 1}, // 114
    {"Project", "Free source format", ConfigKind::Boolean, ConfigForm::Plain, true, "", 0}, // 115
    {"Project", "Initialize local vars to 0", ConfigKind::Boolean, ConfigForm::Plain, true, "", 1}, // 116
    {"Project", "Link against shared libraries", ConfigKind::Boolean, ConfigForm::Plain, true, "", 0}, // 117
    {"Project", "Allow $ in symbol names", ConfigKind::Boolean, ConfigForm::Plain, true, "", 0}, // 118
    {"Project", "Additional compiler options parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 119
    {"Project", "Additional compiler libraries parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 120
    {"Project", "Additional analyzer parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 121
    {"Project", "Additional debugger parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 122
    {"Project", "Program parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 123
    {"Project", "Additional preprocessor options parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 124
    {"Project", "Additional assembler options parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 125
    {"Project", "Additional linker options parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 126
    {"Project", "Additional global options parameters", ConfigKind::String, ConfigForm::Plain, true, "", 0}, // 127
    {"Print", "Margin units", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 128
    {"Print", "Left margin", ConfigKind::Float, ConfigForm::Plain, false, "", 25.0}, // 129
    {"Print", "Right margin", ConfigKind::Float, ConfigForm::Plain, false, "", 15.0}, // 130
    {"Print", "Top margin", ConfigKind::Float, ConfigForm::Plain, false, "", 25.0}, // 131
    {"Print", "Bottom margin", ConfigKind::Float, ConfigForm::Plain, false, "", 25.0}, // 132
    {"Print", "Gutter margin", ConfigKind::Float, ConfigForm::Plain, false, "", 0.0}, // 133
    {"Print", "Header margin", ConfigKind::Float, ConfigForm::Plain, false, "", 15.0}, // 134
    {"Print", "Footer margin", ConfigKind::Float, ConfigForm::Plain, false, "", 15.0}, // 135
    {"Print", "Header/Footer internal margin", ConfigKind::Float, ConfigForm::Plain, false, "", 0.5}, // 136
    {"Print", "Header/Footer left text indent", ConfigKind::Float, ConfigForm::Plain, false, "", 2.0}, // 137
    {"Print", "Header/Footer right text indent", ConfigKind::Float, ConfigForm::Plain, false, "", 2.0}, // 138
    {"Print", "Mirror margins", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 139
    {"Print", "Line numbers", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 140
    {"Print", "Line numbers in margin", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 141
    {"Print", "Syntax print", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 142
    {"Print", "Use colors", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 143
    {"Print", "Wrap lines", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 144
    {"Print", "Header text", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 145
    {"Print", "Header mirror", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 146
    {"Print", "Header line", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 147
    {"Print", "Header line color", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 148
    {"Print", "Header box", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 149
    {"Print", "Header shadow", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 150
    {"Print", "Header shadow color", ConfigKind::Integer, ConfigForm::Plain, false, "", 12895428}, // 151
    {"Print", "Footer text", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 152
    {"Print", "Footer mirror", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 153
    {"Print", "Footer line", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 154
    {"Print", "Footer line color", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 155
    {"Print", "Footer box", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 156
    {"Print", "Footer shadow", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 157
    {"Print", "Footer shadow color", ConfigKind::Integer, ConfigForm::Plain, false, "", 12895428}, // 158
    {"Messages", "Hiding Menu toolbar", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 159
    {"Messages", "Menu toolbar is hide", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 160
    {"Messages", "Clear history", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 161
    {"Messages", "Associate files", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 162
    {"Messages", "Install file missing", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 163
    {"Messages", "Save before continue", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 164
    {"Highlight", "Comment", ConfigKind::String, ConfigForm::Plain, false, ",$C0C0C0,0,1,0,0", 0}, // 165
    {"Highlight", "Identifier", ConfigKind::String, ConfigForm::Plain, false, ",,0,0,0,0", 0}, // 166
    {"Highlight", "Key", ConfigKind::String, ConfigForm::Plain, false, ",$FF0000,1,0,0,0", 0}, // 167
    {"Highlight", "Number", ConfigKind::String, ConfigForm::Plain, false, ",$0000FF,0,0,0,0", 0}, // 168
    {"Highlight", "Space", ConfigKind::String, ConfigForm::Plain, false, ",,0,0,0,0", 0}, // 169
    {"Highlight", "String", ConfigKind::String, ConfigForm::Plain, false, ",$0000FF,0,0,0,0", 0}, // 170
    {"Highlight", "Symbol", ConfigKind::String, ConfigForm::Plain, false, ",,0,0,0,0", 0}, // 171
    {"Highlight", "Error line", ConfigKind::String, ConfigForm::Plain, false, ",,0,0,0,0", 0}, // 172
    {"Changes", "Gutter width", ConfigKind::String, ConfigForm::Stored, false, "30", 0}, // 173
    {"Changes", "Edge column", ConfigKind::String, ConfigForm::Stored, false, "6,72\r\n6\r\n72\r\n6,72,80", 0}, // 174
    {"Changes", "Max line width", ConfigKind::String, ConfigForm::Stored, false, "1024", 0}, // 175
    {"Changes", "Undo limit", ConfigKind::String, ConfigForm::Stored, false, "32767\r\n1024", 0}, // 176
    {"Changes", "Tab stops", ConfigKind::String, ConfigForm::Stored, false, "8", 0}, // 177
    {"Changes", "Font size", ConfigKind::String, ConfigForm::Stored, false, "6\r\n8\r\n9\r\n10\r\n11\r\n12\r\n14\r\n16\r\n18\r\n20\r\n22\r\n25\r\n30\r\n35\r\n40\r\n45\r\n50", 0}, // 178
    {"Changes", "Line numbers", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 179
    {"Changes", "Find", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 180
    {"Changes", "Replace find", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 181
    {"Changes", "Replace with", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 182
    {"Changes", "Additional compiler options parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 183
    {"Changes", "Additional compiler libraries parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 184
    {"Changes", "Additional analyzer parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 185
    {"Changes", "Additional debugger parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 186
    {"Changes", "Program parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 187
    {"Changes", "Additional preprocessor options parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 188
    {"Changes", "Additional assembler options parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 189
    {"Changes", "Additional linker options parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 190
    {"Changes", "Additional global options parameters", ConfigKind::String, ConfigForm::Stored, false, "", 0}, // 191
    {"Find", "Case sensitive", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 192
    {"Find", "Whole words only", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 193
    {"Find", "Direction", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 194
    {"Find", "Scope", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 195
    {"Find", "Origin", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 196
    {"Replace", "Case sensitive", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 197
    {"Replace", "Whole words only", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 198
    {"Replace", "Prompt on replace", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 199
    {"Replace", "Direction", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 200
    {"Replace", "Scope", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 201
    {"Replace", "Origin", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 202
    // Velmo's own: the most lines the Output and Console Emulator panels keep (the oldest go first).
    {"General", "Panel line limit", ConfigKind::Integer, ConfigForm::Plain, false, "", 100000}, // 203
    // How many compile and assemble steps run at once (0: one per processor core), whether a saved source
    // whose object is up to date is left alone, and whether the progress dialog of a build that ended
    // without an error closes by itself.
    {"Build", "Workers", ConfigKind::Integer, ConfigForm::Plain, false, "", 0}, // 204
    {"Build", "Incremental", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 205
    {"Build", "Close progress when done", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 206
    // Whether a start opens again the projects and files that were open at the end of the last session, and
    // what they were (one line each, as the session keeps them).
    {"General", "Reopen files at start", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 207
    {"Session", "S", ConfigKind::String, ConfigForm::List, false, "", 0}, // 208
    // What a fixed-form compiler ignores, past column 72 (or the line length the compiler options set): its
    // colours, grey on light red, and whether pages show it so.
    {"Highlight", "Past last column", ConfigKind::String, ConfigForm::Plain, false, "$E0E0FF,$808080,0,0,0,0", 0}, // 209
    {"Highlight", "Mark past last column", ConfigKind::Boolean, ConfigForm::Plain, false, "", 1}, // 210
    // The folders opened with their own build, newest first, as File > Open Folder's history keeps them.
    {"Folder History", "F", ConfigKind::String, ConfigForm::List, false, "", 0}, // 211
    // Whether Debug runs gdb inside the main window, with its panels, instead of in a terminal window.
    {"Run", "Debug in window", ConfigKind::Boolean, ConfigForm::Plain, false, "", 0}, // 212
};
// clang-format on

const ConfigItem& ItemRow(int item)
{
    assert(IsValidItem(item));
    return kItems[IsValidItem(item) ? item : 0];
}

ConfigKind ItemKind(int item) { return ItemRow(item).Kind; }
const char* ItemKey(int item) { return ItemRow(item).Key; }
const char* ItemSection(int item) { return ItemRow(item).Section; }
bool IsProjectItem(int item) { return item >= FirstProjectItem && item <= LastProjectItem; }
bool IsValidItem(int item) { return item >= 0 && item < ConfigItemCount; }
