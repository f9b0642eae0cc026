#pragma once
// The window's side of one build: what the build driver's notifications do to the status bar, the
// progress dialog and the panels. One per driver, so that a driver's reports reach its own dialog only.
#include "build/BuildNotify.h"
#include "ui/host/qt/BuildWindow.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class TfrmBuildProgress;
class TDesktopWindows;

class TBuildNotifier : public IBuildNotify {
public:
    TBuildNotifier(IBuildWindow& window, TBuildPanels panels, TfrmBuildProgress* dialog, bool consoleRun);
    ~TBuildNotifier() override;

    void ReportProgress(const TBuildText& message, const std::string& file, int errors, int hits, int lines,
                        bool bold) override;
    void AppendOutput(const std::string& text) override;
    void BeginMessages() override;
    MessageNode AddMessage(MessageNode parent, const TMessageRecord& record) override;
    void EndMessages() override;
    EditorHandle ActiveEditor() override;
    void RunningChanged(bool running) override;
    void ProgramStarted() override;
    void ProgramEnded() override;
    void DebuggerStarted() override;
    void DebuggerEnded() override;

    TfrmBuildProgress* Dialog() const { return m_dialog; }
    // From now on the driver's notifications do nothing: the window is being destroyed.
    void Detach() { m_detached = true; }

private:
    void CloseDialog();
    // Shows the frame again, raised or below the other windows.
    void RestoreApplication(bool toFront);

    IBuildWindow& m_window;
    TBuildPanels m_panels;
    QPointer<TfrmBuildProgress> m_dialog;
    bool m_consoleRun;
    bool m_consoleKeptVisible = false;
    // While the frame comes back after a program in a terminal: the window that had the focus.
    std::unique_ptr<TDesktopWindows> m_keepFocus;
    uint32_t m_focused = 0;
    void GiveFocusBack();
    bool m_detached = false;
};
