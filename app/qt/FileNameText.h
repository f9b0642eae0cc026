#pragma once
// File names are bytes; the windows hold them as text. Bytes that are no UTF-8 travel as the code points
// U+DC80..U+DCFF (which no valid UTF-8 text holds), so that a name turns back into its very bytes.
#include <QString>

#include <string>

QString FileNameToText(const std::string& bytes);
std::string TextToFileName(const QString& text);

// A name as the user reads it: bytes that are no UTF-8 show as replacement characters.
QString FileNameShown(const std::string& bytes);

// The bytes of a name that Qt's own file dialogs give, which hold replacement characters in place of bytes
// that are no UTF-8: each such part of the path is matched against the names in its folder, and the one
// entry that reads the same is taken. A part that matches none (a new file) or several stays as written.
std::string DialogFileName(const QString& chosen);
