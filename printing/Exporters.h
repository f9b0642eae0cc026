#pragma once
// Export of a source to HTML and RTF with its syntax colours, Qt-free.
#include "config/SettingEncodings.h"
#include "editor/SourceForm.h"
#include "printing/TokenWalker.h"

#include <functional>
#include <string>

// System colours ($80000000 + index) as plain $00BBGGRR values; the windows pass their palette's.
using TColorResolver = std::function<TColor(TColor)>;
TColor DefaultSystemColor(TColor color);  // window white, window text black, others black

// The HTML and RTF exporters: one token walk, two document forms. Each writes a complete document.
class TSynCustomExporter {
public:
    TSynCustomExporter();
    virtual ~TSynCustomExporter() = default;

    std::string Title = "Untitled";
    TFontSpec Font;                            // Courier New, 13 pixels
    TColor Background = clSystemColor | 5;     // the window colour
    bool UseBackground = false;                // token backgrounds
    TSynFortranSyn* Highlighter = nullptr;     // none: plain text
    TSourceKind SourceKind;                    // which scanner reads the text
    TColorResolver ResolveColor = DefaultSystemColor;

    virtual const char* DefaultExtension() const = 0;  // with its dot

    // Exports every line of text; the document replaces any earlier one.
    void ExportAll(const TSourceText& text);
    const std::string& Document() const { return m_document; }
    // Writes the document to path whole or not at all; false with the reason in *error.
    bool SaveToFile(const std::string& path, std::string* error = nullptr) const;

protected:
    // The colour of a token kind's text and its style bits; clNone: the default text colour.
    struct TRunLook {
        TColor Foreground;
        TColor Background;
        uint8_t Style;
    };
    TRunLook Look(int kind) const;
    TColor Resolved(TColor color) const;
    int FontPixels() const;

    virtual void BeginDocument(std::string& out) = 0;
    virtual void Line(std::string& out, const std::vector<TTokenRun>& runs, bool last) = 0;
    virtual void EndDocument(std::string& out) = 0;

private:
    std::string m_document;
};

class TSynExporterHTML : public TSynCustomExporter {
public:
    const char* DefaultExtension() const override { return ".html"; }
    // & < > and " as entities, controls by their pictures.
    static void AppendEscaped(std::string& out, std::string_view text);

protected:
    void BeginDocument(std::string& out) override;
    void Line(std::string& out, const std::vector<TTokenRun>& runs, bool last) override;
    void EndDocument(std::string& out) override;
};

class TSynExporterRTF : public TSynCustomExporter {
public:
    const char* DefaultExtension() const override { return ".rtf"; }
    // \ { } escaped, tab as \tab, characters of Windows-1252 above 127 as \'hh, others and the controls as
    // \u with a "?" for old readers.
    static void AppendEscaped(std::string& out, std::string_view text);

protected:
    void BeginDocument(std::string& out) override;
    void Line(std::string& out, const std::vector<TTokenRun>& runs, bool last) override;
    void EndDocument(std::string& out) override;

private:
    int ColorIndex(TColor color) const;  // in the document's colour table
    std::vector<TColor> m_colors;
};

// The export command's names: the source's file name part with the extension replaced, and a chosen name
// without an extension completed by the default one.
std::string ProposedExportName(const std::string& sourceFileName, const std::string& extension);
std::string WithDefaultExtension(const std::string& chosen, const std::string& extension);
