#include "lsp/qt/FindentCommands.h"

#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/StreakSynEdit.h"
#include "lsp/qt/LanguageWindow.h"

#include <QAction>

using SB = QsciScintillaBase;

namespace findentcmd {

namespace {

std::string PageText(TStreakSynEdit& page)
{
    const auto* text = reinterpret_cast<const char*>(page.SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    return std::string(text, size_t(page.length()));
}

QString EndOfLine(const TStreakSynEdit& page)
{
    switch (page.eolMode()) {
    case QsciScintilla::EolWindows: return "\r\n";
    case QsciScintilla::EolMac: return "\r";
    default: return "\n";
    }
}

QStringList OutputLines(const std::string& text)
{
    QStringList lines = QString::fromUtf8(text.data(), qsizetype(text.size())).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool Failed(QString* error, const std::string& why)
{
    if (error)
        *error = edtext::Format(edtext::Text(strFindentFailed), QString::fromStdString(why));
    return false;
}

}  // namespace

findent::TSettings StoredSettings()
{
    findent::TSettings settings;
    if (IniConfig) {
        settings.Indent = IniConfig->ValueInt(Item::FindentIndent);
        settings.ExtraOptions = IniConfig->ValueString(Item::FindentOptions);
    }
    return settings;
}

bool Reindent(TStreakSynEdit& page, const findent::TSettings& settings, QString* error)
{
    if (!findent::Installed()) {
        if (error)
            *error = edtext::Text(strFindentMissing);
        return false;
    }
    const auto result = findent::Run(findent::EJob::Reindent, page.SourceKind(), PageText(page), settings);
    if (!result.Ok)
        return Failed(error, result.Error);
    const QStringList lines = OutputLines(result.Text);
    int first = 0, last = int(page.SendScintilla(SB::SCI_GETLINECOUNT)) - 1;
    if (page.hasSelectedText()) {
        first = int(page.SendScintilla(SB::SCI_LINEFROMPOSITION, page.SendScintilla(SB::SCI_GETSELECTIONSTART)));
        last = int(page.SendScintilla(SB::SCI_LINEFROMPOSITION, page.SendScintilla(SB::SCI_GETSELECTIONEND)));
    }
    last = std::min(last, int(lines.size()) - 1);
    if (last < first)
        return true;
    const QByteArray replacement = lines.mid(first, last - first + 1).join(EndOfLine(page)).toUtf8();
    const long start = page.SendScintilla(SB::SCI_POSITIONFROMLINE, first);
    const long end = page.SendScintilla(SB::SCI_GETLINEENDPOSITION, last);
    const auto* old = reinterpret_cast<const char*>(page.SendScintilla(SB::SCI_GETRANGEPOINTER, start, end - start));
    if (QByteArray(old, int(end - start)) == replacement)
        return true;
    const int caretLine = page.CaretLine();
    page.EditAsOneChange([&] {
        page.SendScintilla(SB::SCI_SETTARGETRANGE, start, end);
        page.SendScintilla(SB::SCI_REPLACETARGET, long(replacement.size()), replacement.constData());
    });
    page.SetCaretLineColumn(caretLine, 1);
    page.SetModified(true);
    return true;
}

std::optional<QString> FreeFormText(TStreakSynEdit& page, const findent::TSettings& settings, QString* error)
{
    if (!findent::Installed()) {
        if (error)
            *error = edtext::Text(strFindentMissing);
        return std::nullopt;
    }
    const auto result = findent::Run(findent::EJob::ToFreeForm, page.SourceKind(), PageText(page), settings);
    if (!result.Ok) {
        Failed(error, result.Error);
        return std::nullopt;
    }
    return OutputLines(result.Text).join(EndOfLine(page)) + EndOfLine(page);
}

}  // namespace findentcmd

void ConnectFindentCommands(TLanguageWindow& window, QObject* owner)
{
    const auto report = [&window](const QString& error) {
        window.SetStatusMessage(error);
        ShowMessageBox(error, msg::Error, msg::Bit(msg::OK));
    };
    if (QAction* reindent = window.Action("actReindent"))
        QObject::connect(reindent, &QAction::triggered, owner, [&window, report] {
            TStreakSynEdit* page = window.ActiveEditorControl();
            QString error;
            if (page && !findentcmd::Reindent(*page, findentcmd::StoredSettings(), &error))
                report(error);
        });
    if (QAction* convert = window.Action("actToFreeForm"))
        QObject::connect(convert, &QAction::triggered, owner, [&window, report] {
            TStreakSynEdit* page = window.ActiveEditorControl();
            if (!page)
                return;
            QString error;
            const auto text = findentcmd::FreeFormText(*page, findentcmd::StoredSettings(), &error);
            if (!text) {
                report(error);
                return;
            }
            // Into a new page: the source stays as it is.
            if (TStreakSynEdit* target = window.NewPage(true)) {
                target->setText(*text);
                target->SetModified(true);
            }
        });
}
