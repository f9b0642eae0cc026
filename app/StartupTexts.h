#pragma once
// The program's fixed names and the start-up's own texts, with the formatting of their "%s" marks.
#include <string>
#include <vector>

// The fixed names of the program and the start-up texts that are not in the string table (lang/StringTable.h);
// "%s" marks are filled in order by FormatText.
namespace starttext {

inline constexpr char ApplicationTitle[] = "Velmo 3.0";
inline constexpr char ProductName[] = "Velmo";
inline constexpr char FileClass[] = "Velmo3.File";
// The project's web address: the About window shows it, the Programs group links to it, and a missing
// component's question offers it.
inline constexpr char WebAddress[] = "https://velmo.example.org/";

// Shown at start when the INI file exists but cannot be read; it is never written over.
inline constexpr char strMsgSettingsNotRead[] =
    "The settings could not be read from %s:\r\n%s\r\nVelmo starts with its default settings and leaves the file as it is.";
// Shown at start when the settings file beside Velmo exists but cannot be read or written back: the file,
// why, where this session's settings come from, where they will be saved.
inline constexpr char strMsgSettingsMoved[] = "The settings file %s %s.\r\n%s\r\nVelmo saves its settings to %s and leaves %s as it is.";
inline constexpr char strSettingsReadFromIt[] = "Velmo has read the settings from it.";
inline constexpr char strSettingsReadFromSaved[] = "Velmo has read the settings that an earlier session saved to %s.";
inline constexpr char strSettingsDefaults[] = "Velmo starts with its default settings.";
// Shown at exit when the INI file could not be written; the old file is still there.
inline constexpr char strMsgSettingsNotSaved[] = "The settings could not be saved to %s:\r\n%s";

}  // namespace starttext

// Replaces each "%s" of format, in order, by the next argument; marks without an argument stay as they are.
std::string FormatText(const std::string& format, const std::vector<std::string>& args);
