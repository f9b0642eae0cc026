#pragma once
#include <QString>

// The program texts the editor windows and dialogs show, in English. They go through the translation
// engine once it is part of the program; until then these are the built-in texts.
namespace edtext {
inline QString strSource() { return "Source"; }
inline QString strModified() { return "Modified"; }
inline QString strInsert() { return "Insert"; }
inline QString strOverwrite() { return "Overwrite"; }
inline QString strSelNormal() { return "Normal"; }
inline QString strSelLine() { return "Line"; }
inline QString strSelColumn() { return "Column"; }
inline QString strMsgReplaceOccurrence() { return "Replace this occurrence of '%s'"; }
inline QString strMsgStringNotFound() { return "Search text '%s' not found"; }
inline QString strSaveChanges() { return "Would you like to save changes?"; }
inline QString strVelmo2Dialog() { return "Velmo Files (*.f);;All Files (*)"; }
// "%s" is filled as the string table's texts expect.
inline QString Format(const QString& text, const QString& arg) { return QString(text).replace("%s", arg); }
}  // namespace edtext
