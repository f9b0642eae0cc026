#pragma once
// Velmo's links to the desktop and the environment, Qt-free.
#include <string>

// Velmo's links to the desktop: environment, special folders, temporary folder, code pages, the ".f"
// association, shortcuts and starting documents. Qt-free; the message boxes live with the windows.
// Paths use "/"; "backslash" in the names below means the path separator.

// The variable's value; empty when it is not set.
std::string GetEnvVar(const std::string& name);

// Equal names (compared exactly: names are case-sensitive here), or the same file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

// Adds "/" unless the path is empty or already ends in one.
std::string IncludeTrailingBackslash(const std::string& path);

// Shell folder numbers that Velmo asks for.
constexpr int SpecialFolderDesktop = 0;    // the XDG desktop folder (xdg-user-dir DESKTOP)
constexpr int SpecialFolderPrograms = 2;   // the applications folder; program groups are its subfolders
constexpr int SpecialFolderPersonal = 5;   // the XDG documents folder
constexpr int SpecialFolderStartMenu = 11; // $XDG_DATA_HOME/applications
constexpr int SpecialFolderAppData = 26;   // $XDG_CONFIG_HOME
// The folder's path without a trailing "/"; empty for an unknown number or when it cannot be found.
std::string SpecialFolder(int folder);

// The temporary folder, ending in "/": TMP, TEMP, then TMPDIR when it names an existing folder, else /tmp,
// else "/".
std::string TempFolder();

// Text between the ANSI (Windows-1252) and the OEM (code page 850) code page, byte for byte, same length.
// Every byte value survives ToOem(FromOem(x)) and FromOem(ToOem(x)).
std::string ToOem(const std::string& ansiText);
std::string FromOem(const std::string& oemText);

// The ".f" association as a freedesktop MIME default. The file class names a desktop entry:
// "Velmo3.File" -> "velmo3-file.desktop" in $XDG_DATA_HOME/applications (see DesktopEntryId).
// True when the default application of the extension's MIME type (mimeapps.list, [Default Applications])
// is the class's entry.
bool IsAssociated(const std::string& extension, const std::string& fileClass);
// Writes the class's desktop entry (Exec="<program>" %F, the MIME type, the description as Name) and makes
// it the default for the extension's MIME type in $XDG_CONFIG_HOME/mimeapps.list, keeping every other line.
// A running Velmo takes the files over its open service. notify: refresh the desktop database afterwards. False when something could not be written; what could
// be written stays (a missing class entry leaves only the default).
bool Associate(const std::string& program, const std::string& extension, const std::string& fileClass,
               bool notify, const std::string& description);
// The MIME type of an extension Velmo associates (".f" and the other Fortran extensions -> text/x-fortran);
// empty when unknown.
std::string MimeTypeOfExtension(const std::string& extension);
// The desktop entry file name for a file class: lower case, "." -> "-", + ".desktop".
std::string DesktopEntryId(const std::string& fileClass);

// A shortcut is a desktop entry file (give linkFile a ".desktop" name): Name = the file's base name,
// Comment = description, Exec = target + arguments (quoted as desktop entries require), Icon, Path.
// True when the file was written.
bool CreateShortcut(const std::string& linkFile, const std::string& description, const std::string& target,
                    const std::string& iconFile, const std::string& workingFolder, const std::string& arguments);

// Lets the desktop open a file, a web address or a mail address (xdg-open, detached). False when xdg-open
// could not be started.
bool OpenDocument(const std::string& name);
