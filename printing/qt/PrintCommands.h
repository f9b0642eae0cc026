#pragma once
// The print engine, the exporters and the printer of the main window, and the print and export commands over
// them.
#include "printing/Exporters.h"
#include "printing/qt/SynEditPrint.h"

#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;
class QsciScintilla;
class TfrmPrintPreview;

// What the print and export commands need of the active page: its control and its entry's names.
struct TPrintedSource {
    QsciScintilla* Editor = nullptr;
    std::string FileName;     // may be empty for a source never saved
    std::string DisplayName;  // the printed title
};

// The main window's print engine and exporters, and the File menu's commands on them.
class TPrintCommands {
public:
    explicit TPrintCommands(QWidget* window);
    ~TPrintCommands();

    TSynEditPrint SynEditPrint1;
    // The printer, made when first asked for: making one loads the print system's plugin and its libraries,
    // megabytes that a start without printing does not need.
    QPrinter& Printer();
    TSynExporterHTML SynExporterHTML;
    TSynExporterRTF SynExporterRTF;

    // Items 128 to 158: loaded when the main window is made, saved when it closes.
    void LoadSettings(TDefaultConfig& config) { SynEditPrint1.Settings.Load(config); }
    void SaveSettings(TDefaultConfig& config) const { SynEditPrint1.Settings.Save(config); }

    // Gives the engine the page's text, font, tab width and highlighter, and the title.
    void UseSource(const TPrintedSource& source);

    void PrintPreview(const TPrintedSource& source);
    void PageSetup();
    void Print(const TPrintedSource& source);
    // Asks for the target (proposing the source's name with the format's extension) and exports.
    void Export(const TPrintedSource& source, bool html);
    // Exports to target as it stands; false with the reason.
    bool ExportTo(const TPrintedSource& source, bool html, const std::string& target, std::string* error);

    // Asks for the export file: the proposed name and the filter; empty when cancelled. Tests replace it.
    std::function<QString(const QString& proposed, const QString& filter)> AskExportFile;

private:
    QWidget* m_window;
    std::unique_ptr<QPrinter> m_printer;
};
