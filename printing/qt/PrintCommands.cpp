// The print engine, the exporters and the printer of the main window, and the print and export commands over
// them.
#include "printing/qt/PrintCommands.h"

#include "app/qt/FileNameText.h"
#include "app/qt/MessageBoxes.h"
#include "config/qt/SettingColors.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/FortranLexer.h"
#include "printing/qt/FrmPrintPreview.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPalette>
#include <QPrintDialog>

#include <Qsci/qsciscintilla.h>

namespace {

TSynFortranSyn* HighlighterOf(QsciScintilla* editor)
{
    auto* lexer = editor ? dynamic_cast<TFortranLexer*>(editor->lexer()) : nullptr;
    return lexer ? &lexer->Highlighter() : nullptr;
}

TSourceKind SourceKindOf(QsciScintilla* editor)
{
    auto* lexer = editor ? dynamic_cast<TFortranLexer*>(editor->lexer()) : nullptr;
    return lexer ? lexer->SourceKind() : TSourceKind{};
}

std::string TextOf(QsciScintilla* editor)
{
    if (!editor)
        return std::string();
    if (!editor->isUtf8())
        return editor->text().toUtf8().toStdString();
    // The control's own buffer, without a round trip through QString.
    const auto length = static_cast<size_t>(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const auto* bytes = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return bytes ? std::string(bytes, length) : std::string();
}

}  // namespace

TPrintCommands::TPrintCommands(QWidget* window) : m_window(window)
{
    AskExportFile = [this](const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(m_window, QString(), proposed, filter);
    };
    auto resolve = [](TColor c) { return QColorToColor(ColorToQColor(c, QApplication::palette())); };
    SynExporterHTML.ResolveColor = resolve;
    SynExporterRTF.ResolveColor = resolve;
}

TPrintCommands::~TPrintCommands() = default;

QPrinter& TPrintCommands::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TPrintCommands::UseSource(const TPrintedSource& source)
{
    SynEditPrint1.SetText(TextOf(source.Editor));
    SynEditPrint1.Highlighter = HighlighterOf(source.Editor);
    SynEditPrint1.SourceKind = SourceKindOf(source.Editor);
    if (source.Editor) {
        SynEditPrint1.Font = source.Editor->lexer() ? source.Editor->lexer()->font(tkIdentifier) : source.Editor->font();
        SynEditPrint1.TabWidth = source.Editor->tabWidth();
    }
    SynEditPrint1.Settings.Title = source.DisplayName;
}

void TPrintCommands::PrintPreview(const TPrintedSource& source)
{
    if (TfrmPrintPreview::Current())
        return;  // at most one
    UseSource(source);
    auto* preview = new TfrmPrintPreview(&SynEditPrint1, &Printer(), nullptr);
    preview->ShowModal();
}

void TPrintCommands::PageSetup()
{
    QPageSetupDialog dialog(&Printer(), m_window);
    if (dialog.exec() == QDialog::Accepted) {
        if (TfrmPrintPreview* preview = TfrmPrintPreview::Current())
            preview->UpdatePreview();
    }
}

void TPrintCommands::Print(const TPrintedSource& source)
{
    UseSource(source);
    Printer().setFullPage(true);
    SynEditPrint1.UpdatePages(Printer());
    QPrintDialog dialog(&Printer(), m_window);
    dialog.setMinMax(1, SynEditPrint1.PageCount());
    dialog.setFromTo(1, SynEditPrint1.PageCount());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (TfrmPrintPreview* preview = TfrmPrintPreview::Current())
        preview->UpdatePreview();
    SynEditPrint1.Copies = Printer().copyCount();
    SynEditPrint1.Settings.Title = source.DisplayName;
    int from = 0, to = 0;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::AllPages: break;
    case QAbstractPrintDialog::PageRange:
        from = dialog.fromPage();
        to = dialog.toPage();
        break;
    default: return;  // a selection prints nothing
    }
    if (!SynEditPrint1.Print(Printer(), from, to))
        ShowMessageBox(QString("The document could not be printed."), msg::Error, msg::Bit(msg::OK));
}

bool TPrintCommands::ExportTo(const TPrintedSource& source, bool html, const std::string& target,
                              std::string* error)
{
    TSynCustomExporter& exporter = html ? static_cast<TSynCustomExporter&>(SynExporterHTML)
                                        : static_cast<TSynCustomExporter&>(SynExporterRTF);
    exporter.Title = fsys::FileNameOf(target);
    exporter.Highlighter = HighlighterOf(source.Editor);
    exporter.SourceKind = SourceKindOf(source.Editor);
    exporter.ExportAll(TSourceText(TextOf(source.Editor)));
    return exporter.SaveToFile(target, error);
}

void TPrintCommands::Export(const TPrintedSource& source, bool html)
{
    const std::string extension = html ? SynExporterHTML.DefaultExtension() : SynExporterRTF.DefaultExtension();
    std::string proposed = ProposedExportName(source.FileName, extension);
    if (const std::string folder = fsys::DirectoryOf(source.FileName); !folder.empty() && fsys::DirectoryExists(folder))
        proposed = folder + proposed;
    const QString chosen = AskExportFile(FileNameShown(proposed),
                                         edtext::FileDialogFilter(html ? strHTMLExportDialog : strRTFExportDialog));
    if (chosen.isEmpty())
        return;
    const std::string target = WithDefaultExtension(DialogFileName(chosen), extension);
    std::string error;
    if (!ExportTo(source, html, target, &error))
        ShowMessageBox(QString::fromStdString(error), msg::Error, msg::Bit(msg::OK));
}
