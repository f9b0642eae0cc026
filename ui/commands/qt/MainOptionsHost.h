#pragma once
// The Options menu's commands and the options dialog's host over the main window.
#include "options/qt/OptionsHost.h"

class IMainCore;
class TCommandCatalogue;

// The options dialog's view of the main window: its highlighter, its theme and its open pages.
class TMainOptionsHost : public IOptionsHost {
public:
    explicit TMainOptionsHost(IMainCore& main) : m_main(main) {}

    TSynFortranSyn* FortranHighlighter() override;
    QStringList ThemeNames() override;
    QString CurrentTheme() override;
    void SetTheme(const QString& name) override;
    bool SetAutoExpandMessages(bool on) override;
    void SetPanelLineLimit(int lines) override;
    void ApplyEditorSettingsToAll() override;
    TPrintSettings* PrintSettings() override;
    QSizeF PaperSize() override;
    void RefreshPrintPreview() override;

private:
    IMainCore& m_main;
};

// What the options commands do: the dialog on the page of the command's tag (0 environment, 1 editor,
// 2 compilation, 3 project, 4 print, 5 tools), with the active page's text as the font sample, shown modally.
void ShowOptionsDialog(IMainCore& main, int page);
// Connects the six options commands (actEnvironmentOptions ... actToolsOptions) to the dialog.
void ConnectOptionsCommands(TCommandCatalogue& catalogue);

// The font sample the active page offers: its selection when that lies within one line, else the text of
// the caret's line; trimmed.
class TStreakSynEdit;
QString FontSampleText(const TStreakSynEdit& page);
