// The Edit menu's commands.
#include "ui/commands/qt/EditCommands.h"

#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/StringTable.h"
#include "ui/commands/TextTemplates.h"
#include "ui/commands/qt/CommandCatalogue.h"

#include <QMainWindow>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include <algorithm>

namespace editcmd {
namespace {

// The first character of a locale format that is no field letter: the separator the user's system uses.
char SeparatorOf(const QString& format, char fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c.unicode() < 0x80)
            return char(c.unicode());
    return fallback;
}

QString EolOf(const TStreakSynEdit& page)
{
    switch (page.eolMode()) {
    case QsciScintilla::EolWindows: return "\r\n";
    case QsciScintilla::EolMac: return "\r";
    default: return "\n";
    }
}

// Redraws are held back while a command changes the page, and let go also when it fails.
class TRepaintHold {
public:
    explicit TRepaintHold(TStreakSynEdit& page) : m_page(page) { m_page.setUpdatesEnabled(false); }
    ~TRepaintHold()
    {
        m_page.setUpdatesEnabled(true);
        m_page.viewport()->update();
    }

private:
    TStreakSynEdit& m_page;
};

std::string RangeText(TStreakSynEdit& page, long start, long end)
{
    QByteArray buffer(int(end - start) + 1, '\0');
    page.SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, end, buffer.data());
    return std::string(buffer.constData(), size_t(end - start));
}

void ReplaceRange(TStreakSynEdit& page, long start, long end, const std::string& text)
{
    page.SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, start, end);
    page.SendScintilla(QsciScintilla::SCI_REPLACETARGET, long(text.size()), text.c_str());
}

// Replaces a range whose new text has the same line breaks as the old line by line, only the lines that
// differ: replacing text across line breaks would gather the bookmarks of the lines in between onto the
// first (also when undone).
void ReplaceLines(TStreakSynEdit& page, long start, const std::string& before, const std::string& after)
{
    if (std::count(before.begin(), before.end(), '\n') != std::count(after.begin(), after.end(), '\n')) {
        ReplaceRange(page, start, start + long(before.size()), after);
        return;
    }
    // Back to front: what is replaced does not move the lines before it.
    size_t oldEnd = before.size(), newEnd = after.size();
    while (true) {
        const size_t oldBreak = oldEnd == 0 ? std::string::npos : before.rfind('\n', oldEnd - 1);
        const size_t newBreak = newEnd == 0 ? std::string::npos : after.rfind('\n', newEnd - 1);
        const size_t oldStart = oldBreak == std::string::npos ? 0 : oldBreak + 1;
        const size_t newStart = newBreak == std::string::npos ? 0 : newBreak + 1;
        if (before.compare(oldStart, oldEnd - oldStart, after, newStart, newEnd - newStart) != 0)
            ReplaceRange(page, start + long(oldStart), start + long(oldEnd), after.substr(newStart, newEnd - newStart));
        if (oldBreak == std::string::npos)
            break;
        oldEnd = oldBreak;
        newEnd = newBreak;
    }
}

// Bookmarks are markers of the page's own document; the column each was set at goes with the page.
constexpr int FirstBookmarkMarker = 12;
constexpr int BookmarkMargin = 1;
const char* const BookmarkColumns = "velmoBookmarkColumns";
const char* const BookmarksDefined = "velmoBookmarksDefined";

void DefineBookmarks(TStreakSynEdit& page)
{
    if (page.property(BookmarksDefined).toBool())
        return;
    page.setProperty(BookmarksDefined, true);
    for (int n = 0; n < 10; ++n) {
        QPixmap image(12, 12);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor(0x20, 0x60, 0xC0));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(0, 0, 12, 12, 2, 2);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
        painter.end();
        page.markerDefine(image, FirstBookmarkMarker + n);
    }
    unsigned mask = 0;
    for (int n = 0; n < 10; ++n)
        mask |= 1u << (FirstBookmarkMarker + n);
    page.setMarginMarkerMask(BookmarkMargin, int(mask));
    page.setMarginType(BookmarkMargin, QsciScintilla::SymbolMargin);
}

QList<int> Columns(const TStreakSynEdit& page)
{
    QList<int> columns = page.property(BookmarkColumns).value<QList<int>>();
    while (columns.size() < 10)
        columns << 0;
    return columns;
}

int MarkerLine(const TStreakSynEdit& page, int number)
{
    const long next = const_cast<TStreakSynEdit&>(page).SendScintilla(QsciScintilla::SCI_MARKERNEXT, 0L,
                                                                       long(1u << (FirstBookmarkMarker + number)));
    return int(next);
}

void ShowBookmarkMargin(TStreakSynEdit& page)
{
    bool any = false;
    for (int n = 0; n < 10 && !any; ++n)
        any = MarkerLine(page, n) >= 0;
    page.setMarginWidth(BookmarkMargin, any ? 14 : 0);
}

}  // namespace

void InsertTemplate(TStreakSynEdit& page, int tag, const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    std::tm parts{};
    parts.tm_mday = date.day();
    parts.tm_mon = date.month() - 1;
    parts.tm_year = date.year() - 1900;
    parts.tm_hour = time.hour();
    parts.tm_min = time.minute();
    const QLocale locale = QLocale::system();
    const std::string text = ::InsertTemplate(tag, StringTable[strHeaderText], parts,
                                              SeparatorOf(locale.dateFormat(QLocale::ShortFormat), '/'),
                                              SeparatorOf(locale.timeFormat(QLocale::ShortFormat), ':'));
    const QString insert =
        page.HoldableText(QString::fromStdString(WithLineBreaks(text, EolOf(page).toStdString())), U'?');
    const int line = page.CaretLine() - 1;
    page.EditAsOneChange([&] {
        page.setCursorPosition(line, 0);  // drops any selection
        page.SendScintilla(QsciScintilla::SCI_REPLACESEL, insert.toUtf8().constData());
    });
}

void Convert(TStreakSynEdit& page, int conversion)
{
    TRepaintHold hold(page);
    if (!page.hasSelectedText())
        page.selectAll();
    const TextCodePage codePage = page.CodePage();
    const long count = page.SendScintilla(QsciScintilla::SCI_GETSELECTIONS);
    const bool lines = page.SelectionMode() == TSelectionMode::Line;
    page.EditAsOneChange([&] {
        // Back to front, so that a changed length does not move the ranges still to do.
        for (long n = count - 1; n >= 0; --n) {
            long start = page.SendScintilla(QsciScintilla::SCI_GETSELECTIONNSTART, n);
            long end = page.SendScintilla(QsciScintilla::SCI_GETSELECTIONNEND, n);
            if (lines) {
                start = page.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE,
                                           page.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
                end = page.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION,
                                         page.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
            }
            if (end <= start)
                continue;
            const std::string before = RangeText(page, start, end);
            const std::string after = ConvertText(conversion, before, codePage);
            if (after != before)
                ReplaceLines(page, start, before, after);
            if (count == 1)
                page.SendScintilla(QsciScintilla::SCI_SETSEL, start, start + long(after.size()));
        }
    });
    page.SetModified(true);
}

void ToggleBookmark(TStreakSynEdit& page, int number)
{
    if (number < 0 || number > 9)
        return;
    DefineBookmarks(page);
    const int marker = FirstBookmarkMarker + number;
    const int caretLine = page.CaretLine() - 1;
    const int at = MarkerLine(page, number);
    page.markerDeleteAll(marker);
    if (at != caretLine) {
        page.markerAdd(caretLine, marker);
        QList<int> columns = Columns(page);
        columns[number] = page.CaretColumn();
        page.setProperty(BookmarkColumns, QVariant::fromValue(columns));
    }
    ShowBookmarkMargin(page);
}

bool Bookmark(const TStreakSynEdit& page, int number, int* line, int* column)
{
    if (number < 0 || number > 9 || !page.property(BookmarksDefined).toBool())
        return false;
    const int at = MarkerLine(page, number);
    if (at < 0)
        return false;
    if (line)
        *line = at + 1;
    if (column)
        *column = Columns(page)[number];
    return true;
}

void GotoBookmark(TStreakSynEdit& page, int number)
{
    int line = 0, column = 0;
    if (Bookmark(page, number, &line, &column))
        page.SetCaretLineColumn(line, column);
}

void Clear(TStreakSynEdit& page)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&page, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&page, &release);
}

}  // namespace editcmd

void ConnectEditCommands(TCommandCatalogue& catalogue)
{
    IMainCore& main = catalogue.Main();
    const auto onPage = [&catalogue, &main](const char* id, auto command) {
        QObject::connect(catalogue.Action(id), &QAction::triggered, &catalogue, [&main, command] {
            if (TStreakSynEdit* page = main.ActiveEditorControl())
                command(*page);
        });
    };
    onPage("actUndo", [](TStreakSynEdit& p) { p.undo(); });
    onPage("actRedo", [](TStreakSynEdit& p) { p.redo(); });
    onPage("actCut", [](TStreakSynEdit& p) { p.cut(); });
    onPage("actCopy", [](TStreakSynEdit& p) { p.copy(); });
    onPage("actPaste", [](TStreakSynEdit& p) { p.paste(); });
    onPage("actClear", [](TStreakSynEdit& p) { editcmd::Clear(p); });
    onPage("actSelectAll", [](TStreakSynEdit& p) { p.selectAll(); });
    static const char* const templates[] = {"actHeader", "actDateTime", "actIF_THEN", "actDO_WHILE",
                                            "actDO_CONTINUE", "actSTOP_END"};
    for (int tag = 0; tag < 6; ++tag)
        onPage(templates[tag], [tag](TStreakSynEdit& p) { editcmd::InsertTemplate(p, tag); });
    static const std::pair<const char*, int> conversions[] = {
        {"actToUpperCase", cvUpperCase}, {"actToLowerCase", cvLowerCase}, {"actToANSI", cvToAnsi}, {"actToOEM", cvToOem}};
    for (const auto& [id, conversion] : conversions)
        onPage(id, [conversion = conversion](TStreakSynEdit& p) { editcmd::Convert(p, conversion); });
    for (int n = 0; n < 10; ++n) {
        onPage(qPrintable(QString("actToggle%1").arg(n)), [n](TStreakSynEdit& p) { editcmd::ToggleBookmark(p, n); });
        onPage(qPrintable(QString("actGoto%1").arg(n)), [n](TStreakSynEdit& p) { editcmd::GotoBookmark(p, n); });
    }
    onPage("actEditorModeInsert", [](TStreakSynEdit& p) { p.SetInsertMode(true); });
    onPage("actEditorModeOverwrite", [](TStreakSynEdit& p) { p.SetInsertMode(false); });
    onPage("actEditorSelModeNormal", [](TStreakSynEdit& p) { p.SetSelectionMode(TSelectionMode::Normal); });
    onPage("actEditorSelModeLine", [](TStreakSynEdit& p) { p.SetSelectionMode(TSelectionMode::Line); });
    onPage("actEditorSelModeColumn", [](TStreakSynEdit& p) { p.SetSelectionMode(TSelectionMode::Column); });
    const auto page = [&main]() { return main.ActiveEditorControl(); };
    catalogue.SetCheck("actEditorModeInsert", [page] { return page() && page()->InsertMode(); });
    catalogue.SetCheck("actEditorModeOverwrite", [page] { return page() && !page()->InsertMode(); });
    catalogue.SetCheck("actEditorSelModeNormal",
                       [page] { return page() && page()->SelectionMode() == TSelectionMode::Normal; });
    catalogue.SetCheck("actEditorSelModeLine", [page] { return page() && page()->SelectionMode() == TSelectionMode::Line; });
    catalogue.SetCheck("actEditorSelModeColumn",
                       [page] { return page() && page()->SelectionMode() == TSelectionMode::Column; });

    onPage("actFind", [&main](TStreakSynEdit& p) { main.Search().Find(p); });
    onPage("actSearchAgain", [&main](TStreakSynEdit& p) { main.Search().SearchAgain(p); });
    onPage("actReplace", [&main](TStreakSynEdit& p) { main.Search().Replace(p); });
    onPage("actGoTo", [&main](TStreakSynEdit& p) { main.Search().GoTo(p); });
}
