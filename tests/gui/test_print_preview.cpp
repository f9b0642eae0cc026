#include "app/qt/FileNameText.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/FortranLexer.h"
#include "printing/PreviewZoom.h"
#include "printing/qt/FrmPrintPreview.h"
#include "printing/qt/PrintCommands.h"
#include "printing/qt/SynEditPrintPreview.h"
#include "platform/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "app/qt/Themes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

#include <Qsci/qsciscintilla.h>

namespace {

QString ToolOutput(const QString& program, const QStringList& args)
{
    std::vector<std::string> argv{program.toStdString()};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    return QString::fromStdString(proc::RunAndCapture(argv, 30000).Output);
}

int PdfPages(const QString& pdf)
{
    const QString info = ToolOutput("pdfinfo", {pdf});
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A source of count numbered lines; line 5 is long enough to wrap on A4.
QString NumberedSource(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        if (i == 5)
            text += "      X = 1" + QString(150, 'A') + "TAILEND\n";
        else
            text += QString("      CALL S%1\n").arg(i);
    }
    return text;
}

// The WCAG contrast ratio between a widget's text and its background as painted: the colour at the
// corner (where no text reaches) against the pixel that differs from it most.
double TextContrast(const QImage& image)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double background = luminance(image.pixel(0, 0));
    double text = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double l = luminance(image.pixel(x, y));
            if (std::abs(l - background) > std::abs(text - background))
                text = l;
        }
    return (std::max(text, background) + 0.05) / (std::min(text, background) + 0.05);
}

}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    TSynFortranSyn m_syn;
    QsciScintilla* m_editor = nullptr;
    TFortranLexer* m_lexer = nullptr;

    TPrintedSource Source(const QString& text, const std::string& file = "/nowhere/main.f")
    {
        m_editor->setText(text);
        return {m_editor, file, fsys::FileNameOf(file)};
    }

private Q_SLOTS:
    void initTestCase()
    {
        IniConfig = new TIniConfig(m_dir.filePath("velmo.ini").toStdString());
        m_editor = new QsciScintilla;
        m_editor->setUtf8(true);  // as the editor pages are
        m_lexer = new TFortranLexer(&m_syn, m_editor);
        m_editor->setLexer(m_lexer);
    }
    void cleanupTestCase()
    {
        delete m_editor;
        delete IniConfig;
        IniConfig = nullptr;
    }

    void printsToPdfWithHeaderFooterNumbersAndWrapping()
    {
        TPrintCommands commands(nullptr);
        auto& print = commands.SynEditPrint1;
        print.Settings.Header.Add("$TITLE$ page $PAGENUM$ of $PAGECOUNT$", print.Settings.Header.DefaultFont, 1,
                                  hfaCenter);
        print.Settings.Footer.Add("Printed $DATE$", print.Settings.Footer.DefaultFont, 1, hfaRight);
        commands.UseSource(Source(NumberedSource(130)));
        QPrinter& printer = commands.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = m_dir.filePath("out put.pdf");
        printer.setOutputFileName(pdf);
        QVERIFY(print.Print(printer));
        QVERIFY(print.PageCount() >= 2);
        QCOMPARE(PdfPages(pdf), print.PageCount());

        const QString text = ToolOutput("pdftotext", {"-layout", pdf, "-"});
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), print.PageCount());
        const QString count = QString::number(print.PageCount());
        QVERIFY2(pages[0].contains("main.f page 1 of " + count), qPrintable(pages[0]));
        QVERIFY(pages.last().contains("page " + count + " of " + count));
        QVERIFY(!pages[0].contains("$PAGENUM$") && pages[0].contains("Printed "));
        QVERIFY(QRegularExpression("\\n\\s*1\\s+CALL S1\\n").match(pages[0]).hasMatch());
        // The long line goes on in a row of its own, without a number, before line 6.
        const auto wrapped = QRegularExpression("\\n\\s*5\\s+X = 1A+\\n(\\s+A+\\n)*\\s+A*TAILEND\\n\\s*6\\s+CALL S6")
                                 .match(pages[0]);
        QVERIFY2(wrapped.hasMatch(), qPrintable(pages[0]));
        QVERIFY(pages.last().contains("CALL S130"));

        // A range prints just those pages.
        const QString part = m_dir.filePath("part.pdf");
        printer.setOutputFileName(part);
        QVERIFY(print.Print(printer, 2, 2));
        QCOMPARE(PdfPages(part), 1);
        QVERIFY(ToolOutput("pdftotext", {part, "-"}).contains("page 2 of " + count));
    }

    void withoutStoredOnesTheDefaultHeaderAndFooterArePrinted()
    {
        // As the main window starts: the defaults, then the settings file (fresh, then with the user's own).
        const std::string ini = m_dir.filePath("fresh.ini").toStdString();
        auto printed = [&](const QString& name) {
            TIniConfig config(ini);
            TPrintCommands commands(nullptr);
            commands.SynEditPrint1.Settings.SetDefaultHeaderFooter();
            commands.LoadSettings(config);
            commands.UseSource(Source(NumberedSource(130)));
            commands.Printer().setOutputFormat(QPrinter::PdfFormat);
            commands.Printer().setPageSize(QPageSize(QPageSize::A4));
            const QString pdf = m_dir.filePath(name);
            commands.Printer().setOutputFileName(pdf);
            return commands.SynEditPrint1.Print(commands.Printer())
                       ? ToolOutput("pdftotext", {"-layout", pdf, "-"}).split('\f', Qt::SkipEmptyParts)
                       : QStringList();
        };
        const QStringList pages = printed("default.pdf");
        QVERIFY(pages.size() >= 2);
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = QString("Page %1 of %2").arg(i + 1).arg(pages.size());
            QVERIFY2(pages[i].contains("main.f") && pages[i].count(page) == 2, qPrintable(pages[i]));
        }
        {
            // A header of the user's own and a footer emptied on purpose are kept.
            TIniConfig config(ini);
            TPrintSettings own;
            own.Header.Add("My header", own.Header.DefaultFont, 1, hfaCenter);
            own.Save(config);
        }
        const QStringList own = printed("own.pdf");
        QVERIFY(!own.isEmpty());
        QVERIFY2(own[0].contains("My header") && !own[0].contains("Page 1 of") && !own[0].contains("main.f "),
                 qPrintable(own[0]));
    }

    void printsEveryCharacterOfTheCodePage()
    {
        std::string bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes += static_cast<char>(b);
        const QString shown = QString::fromStdString(codepage::ToUtf8(codepage::CodePage::Ansi1252, bytes));
        TPrintCommands commands(nullptr);
        commands.SynEditPrint1.Settings.LineNumbers = false;
        commands.UseSource(Source("C " + shown.mid(0x40) + "\n      END\n"));
        QPrinter& printer = commands.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath("bytes.pdf");
        printer.setOutputFileName(pdf);
        QVERIFY(commands.SynEditPrint1.Print(printer));
        const QString text = ToolOutput("pdftotext", {pdf, "-"});
        QVERIFY2(text.contains(QString::fromUtf8("ÀÁÂÃÄÅÆÇÈÉ")), qPrintable(text));
        QVERIFY(text.contains(QString::fromUtf8("ùúûüýþÿ")));
    }

    void zoomStepsFromAValueOffTheList()
    {
        IniConfig->WriteValue(Item::Zoom, SettingValue(int32_t(120)));
        TPrintCommands commands(nullptr);
        commands.UseSource(Source(NumberedSource(10)));
        auto* preview = new TfrmPrintPreview(&commands.SynEditPrint1, &commands.Printer());
        preview->show();
        QCOMPARE(preview->cbxZoom->currentText(), QString("120%"));
        QCOMPARE(preview->SynEditPrintPreview->ScalePercent(), 120);
        QCOMPARE(preview->GetZoom(), 120);
        preview->ZoomIn();
        QCOMPARE(preview->cbxZoom->currentText(), QString("150%"));
        QCOMPARE(preview->SynEditPrintPreview->ScalePercent(), 150);
        preview->SetZoom(120);
        preview->ZoomOut();
        QCOMPARE(preview->GetZoom(), 100);

        // Fit to page: zooming in starts from the scale shown.
        preview->cbxZoom->setFocus();
        preview->cbxZoom->activated(10);
        QCOMPARE(preview->GetZoom(), ZoomWholePage);
        const int shown = preview->SynEditPrintPreview->ScalePercent();
        preview->ZoomIn();
        QCOMPARE(preview->GetZoom(), ZoomInStep(shown));

        // Typing: letters are refused, an accepted number off the list shows with "%".
        QLineEdit* box = preview->cbxZoom->lineEdit();
        box->clear();
        QTest::keyClicks(box, "3x3");
        QCOMPARE(box->text(), QString("33"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString("33%"));
        QCOMPARE(preview->SynEditPrintPreview->ScalePercent(), 33);

        preview->close();
        QCOMPARE(IniConfig->ValueInt(Item::Zoom), 33);
        QVERIFY(TfrmPrintPreview::Current() == nullptr);
    }

    void everyThemeKeepsThePreviewToolbarReadable()
    {
        TPrintCommands commands(nullptr);
        commands.UseSource(Source(NumberedSource(10)));
        const auto restore = qScopeGuard([] { themes::Apply("Default", 0); });
        for (const QString& theme : themes::Names()) {
            themes::Apply(theme, 0);
            auto* preview = new TfrmPrintPreview(&commands.SynEditPrint1, &commands.Printer());
            preview->show();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            QLabel* page = nullptr;
            for (QLabel* label : preview->tbrPrintPreview->findChildren<QLabel*>())
                if (label->text() == "Page")
                    page = label;
            QVERIFY(page);
            const double contrast = TextContrast(preview->tbrPrintPreview->grab(page->geometry()).toImage());
            preview->close();
            QVERIFY2(contrast >= 4.5, qPrintable(QString("%1: %2").arg(theme).arg(contrast)));
        }
    }

    void pageBoxKeepsToThePages()
    {
        TPrintCommands commands(nullptr);
        commands.UseSource(Source(NumberedSource(400)));
        auto* preview = new TfrmPrintPreview(&commands.SynEditPrint1, &commands.Printer());
        preview->show();
        const int count = preview->SynEditPrintPreview->PageCount();
        QVERIFY(count > 3);
        QCOMPARE(preview->lblPageCount->text(), QString::number(count));
        QVERIFY(!preview->actFirst->isEnabled() && preview->actNext->isEnabled());
        struct {
            const char* typed;
            int page;
        } rows[] = {{"0", 1}, {"3", 3}, {"999", count}, {"1", 1}};
        for (const auto& r : rows) {
            preview->edtPage->clear();
            QTest::keyClicks(preview->edtPage, r.typed);
            QTest::keyClick(preview->edtPage, Qt::Key_Return);
            QCOMPARE(preview->SynEditPrintPreview->PageNumber(), r.page);
            QCOMPARE(preview->edtPage->text(), QString::number(r.page));
        }
        preview->actLast->trigger();
        QVERIFY(preview->actFirst->isEnabled() && !preview->actNext->isEnabled() && !preview->actLast->isEnabled());
        QCOMPARE(preview->edtPage->text(), QString::number(count));
        preview->close();
    }

    void htmlExportShowsTheTokenColours()
    {
        m_syn.KeyAttri.SetForeground(0x000000C0);     // dark red
        m_syn.StringAttri.SetForeground(0x00008000);  // green
        TPrintCommands commands(nullptr);
        QString proposed;
        commands.AskExportFile = [&](const QString& name, const QString& filter) {
            proposed = name;
            return m_dir.filePath("report");
        };
        commands.Export(Source("      PROGRAM MAIN\n      PRINT *, 'a&b<c>\"'\n      END\n", "/nowhere/main.f"), true);
        QCOMPARE(proposed, QString("main.html"));
        std::string html;
        QVERIFY(fsys::ReadFile(m_dir.filePath("report.html").toStdString(), html));

        QTextDocument doc;
        doc.setHtml(QString::fromStdString(html));
        QCOMPARE(doc.toPlainText().trimmed(), QString("PROGRAM MAIN\n      PRINT *, 'a&b<c>\"'\n      END"));
        auto colourAt = [&](const QString& word) {
            QTextCursor c = doc.find(word);
            return c.charFormat().foreground().color();
        };
        QCOMPARE(colourAt("PROGRAM"), QColor(0xC0, 0, 0));
        QCOMPARE(colourAt("'a&b<c>\"'"), QColor(0, 0x80, 0));
        QVERIFY(colourAt("PROGRAM").isValid() && doc.metaInformation(QTextDocument::DocumentTitle) == "report.html");
    }
    void exportKeepsAFolderNameThatIsNoUtf8()
    {
        // Under TMPDIR itself: QTemporaryDir cannot remove a name that is no UTF-8.
        const std::string folder = std::string(std::getenv("TMPDIR")) + "/caf\xE9 x";
        QVERIFY(fsys::CreateDirectories(folder));
        // The name as the text of our own names, and as Qt's dialog gives it (replacement characters).
        const std::pair<QString, std::string> rows[] = {{FileNameToText(folder + "/own"), "/own.rtf"},
                                                        {FileNameShown(folder) + "/qt", "/qt.rtf"}};
        for (const auto& [name, written] : rows) {
            TPrintCommands commands(nullptr);
            QString proposed;
            commands.AskExportFile = [&](const QString& offered, const QString&) {
                proposed = offered;
                return name;
            };
            commands.Export(Source("      END\n", folder + "/main.f"), false);
            QCOMPARE(proposed, FileNameShown(folder + "/main.rtf"));
            QVERIFY(fsys::IsRegularFile(folder + written));
        }
    }
};

QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
