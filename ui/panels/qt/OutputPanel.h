#pragma once
// The Output panel: what the toolchain's tools print during a build.
#include <QWidget>

#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TDefaultConfig;

class TOutputPanel : public QWidget {
public:
    explicit TOutputPanel(QWidget* parent = nullptr);

    // Adds a tool's output at the end (its lines as they are; a last line without line end is kept).
    void AppendOutput(const std::string& text);
    void Clear();
    bool IsEmpty() const;
    QString Text() const;
    // Copies the selected text; nothing when nothing is selected.
    void CopySelection();
    // Asks for a font in the font dialog and takes it on OK.
    void SelectFont();
    // Item 28 "Output font" in and out.
    void LoadFont(TDefaultConfig& config);
    void SaveFont(TDefaultConfig& config) const;
    // The most lines kept; the oldest go first (0 or less: no limit).
    void SetLineLimit(int lines);

    QPlainTextEdit* memOutput;
    QMenu* popOutput;
    QAction* actCopyToClipboard;
    QAction* actClearOutput;
    QAction* actSelectFont;

private:
    void UpdateActions();

    QLabel* m_note;
    int m_lineLimit = 0;
    uint32_t m_fontColor = 0x80000008;
    uint8_t m_fontCharset = 255;
};
