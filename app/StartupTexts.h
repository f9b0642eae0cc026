#pragma once
#include <string>
#include <vector>

// The English texts of start-up and of the message boxes, kept in one place until the string table takes
// them over; "%s" marks are filled in order by FormatText.
namespace starttext {

inline constexpr char ApplicationTitle[] = "Velmo 3.0";
inline constexpr char ProductName[] = "Velmo";
inline constexpr char FileClass[] = "Velmo3.File";
inline constexpr char DdeService[] = "Velmo";
inline constexpr char DdeTopic[] = "Velmo3DDE";

inline constexpr char strMsgFileMissing[] =
    "The file %s is missing.\r\n(Reinstall the %s to resolve this problem)\r\n"
    "Do you wish continue? (Compilation won't be possible)";
inline constexpr char strMsgAssociateExtension[] = "Do you like to associate .f extension files to %s?";
inline constexpr char strSourceFileDescription[] = "%s Source File";
inline constexpr char strDoNotShowThisMessageAgain[] = "Don't show this message again.";
inline constexpr char strVerifyingComponents[] = "Verifying components...";
inline constexpr char strCreatingEnvironment[] = "Creating environment...";
inline constexpr char strStarting[] = "Starting...";
// Shown at exit when the INI file could not be written; the old file is still there.
inline constexpr char strMsgSettingsNotSaved[] = "The settings could not be saved to %s:\r\n%s";

}  // namespace starttext

// Replaces each "%s" of format, in order, by the next argument; marks without an argument stay as they are.
std::string FormatText(const std::string& format, const std::vector<std::string>& args);
