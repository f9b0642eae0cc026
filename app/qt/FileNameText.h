#pragma once
// File names are bytes; the windows hold them as text. Bytes that are no UTF-8 travel as the code points
// U+DC80..U+DCFF (which no valid UTF-8 text holds), so that a name turns back into its very bytes.
#include <QString>

#include <string>

QString FileNameToText(const std::string& bytes);
std::string TextToFileName(const QString& text);
