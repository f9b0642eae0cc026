#pragma once
#include "lang/StringTable.h"

#include <QString>

// The program texts of the editor windows and dialogs, read from the string table at each use so that a
// change of language shows at once.
namespace edtext {
inline QString Text(TStringsEnum id) { return QString::fromStdString(StringTable[id]); }
inline QString strSource() { return Text(::strSource); }
inline QString strModified() { return Text(::strModified); }
inline QString strInsert() { return Text(::strInsert); }
inline QString strOverwrite() { return Text(::strOverwrite); }
inline QString strSelNormal() { return Text(strSelectionModeNormal); }
inline QString strSelLine() { return Text(strSelectionModeLine); }
inline QString strSelColumn() { return Text(strSelectionModeColumn); }
inline QString strMsgReplaceOccurrence() { return Text(::strMsgReplaceOccurrence); }
inline QString strMsgStringNotFound() { return Text(::strMsgStringNotFound); }
inline QString strSaveChanges() { return Text(::strSaveChanges); }
// The file dialogs' filter: the string table holds "name|patterns|name|patterns".
QString FileDialogFilter(TStringsEnum id);
// "%s" is filled as the string table's texts expect.
inline QString Format(const QString& text, const QString& arg) { return QString(text).replace("%s", arg); }
}  // namespace edtext
