// File names are bytes; the windows hold them as text.
#include "app/qt/FileNameText.h"

#include "platform/CodePages.h"
#include "platform/Folders.h"

#include <QStringList>

namespace {

constexpr char16_t EscapeBase = 0xDC00;

}  // namespace

QString FileNameToText(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const size_t start = i;
        const char32_t c = codepage::NextUtf8(bytes, i);
        // A byte that begins no valid sequence (taken alone) is kept as itself.
        if (c == 0xFFFD && i - start == 1) {
            text += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[start])));
        } else {
            text += QString::fromUcs4(&c, 1);
        }
    }
    return text;
}

std::string TextToFileName(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF) {
            bytes += static_cast<char>(u - EscapeBase);
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        codepage::AppendUtf8(bytes, c);
    }
    return bytes;
}

QString FileNameShown(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }

std::string DialogFileName(const QString& chosen)
{
    std::string path = TextToFileName(chosen);
    if (!chosen.contains(QChar::ReplacementCharacter) || fsys::EntryExists(path))
        return path;
    const QStringList parts = chosen.split('/');
    std::string resolved;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            resolved += '/';
        std::string part = TextToFileName(parts[i]);
        if (parts[i].contains(QChar::ReplacementCharacter) && !fsys::EntryExists(resolved + part)) {
            int matches = 0;
            std::string match;
            for (const std::string& name : fsys::ListFolder(resolved.empty() ? std::string(".") : resolved))
                if (FileNameShown(name) == parts[i] && ++matches == 1)
                    match = name;
            if (matches == 1)
                part = match;
        }
        resolved += part;
    }
    return resolved;
}
