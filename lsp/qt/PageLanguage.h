#pragma once
// The language server's side of one page: it keeps the server's copy of the page's text in step (a short
// while after the typing stops, and at once before a request), shows the server's diagnostics as marks in a
// gutter of their own with the text on hover, shows hover texts, offers completions while typing and a call
// tip inside a call's parentheses. Nothing here waits for the server: every answer is taken when it comes,
// and one that comes after the page has moved on is dropped.
#include "lsp/LspReplies.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class QTimer;
class TLanguageFeatures;
class TStreakSynEdit;
namespace lsp {
class TClient;
}

class TPageLanguage : public QObject {
    Q_OBJECT
public:
    TPageLanguage(TStreakSynEdit& page, TLanguageFeatures& features);
    ~TPageLanguage() override;

    // The page's helper, none before Attach.
    static TPageLanguage* Of(const TStreakSynEdit* page);
    static TPageLanguage& Attach(TStreakSynEdit& page, TLanguageFeatures& features);

    TStreakSynEdit& Page() const { return m_page; }
    // The page's file as the server knows it (empty while untitled) and the server's project folder.
    const std::string& Path() const { return m_path; }
    const std::string& Folder() const { return m_folder; }
    lsp::TClient* Client() const;

    // Follows the page to the file it now shows (a Save As moves it to another document).
    void Follow();
    // Sends the page's text when it changed since it was last sent.
    void SyncNow();
    // textDocument and position of the caret (or of a position of the page), for a request.
    nlohmann::json PositionParams() const;
    nlohmann::json PositionParams(long position) const;
    // Puts the caret at a place of the protocol (0-based line, UTF-16 column).
    void MoveCaretTo(int line, int character);
    // The page's 0-based line of a position.
    int LineOf(long position) const;

    void ShowDiagnostics(const std::vector<lsp::TDiagnostic>& diagnostics);
    const std::vector<lsp::TDiagnostic>& Diagnostics() const { return m_diagnostics; }
    // The diagnostics' texts of a 0-based line, one a line.
    QString DiagnosticText(int line) const;
    // Asks for the completions of the word at the caret and lists them when they come.
    void Complete();

    // The marks of the diagnostics: their margin and markers.
    static constexpr int Margin = 3;
    static constexpr int ErrorMarker = 22, WarningMarker = 23;
    static constexpr int Indicator = 10;

Q_SIGNALS:
    // The server has the page's text as it is now.
    void Synced();

private:
    void OnTextChanged();
    void OnCharAdded(int ch);
    void OnDwell(int position, int x, int y);
    void OnUserList(int id, const QString& text);
    void ShowCompletions(long wordStart, const std::vector<lsp::TCompletion>& items);
    void AskSignature();
    bool ShowsCurrentText() const;
    std::string LineText(int line) const;

    TStreakSynEdit& m_page;
    QPointer<TLanguageFeatures> m_features;
    std::string m_path, m_folder;
    mutable lsp::TClient* m_client = nullptr;
    // The characters that ask the server for a call tip or completions, once it has said which.
    std::string m_signatureTriggers, m_completionTriggers;
    bool m_triggersKnown = false;
    bool m_owner = false;     // this page tells the server of its document (a linked page leaves it to another)
    bool m_dirty = false;     // changed since last sent
    bool m_wasModified = false;
    QTimer* m_syncTimer = nullptr;
    QElapsedTimer m_lastChange, m_lastLetter;
    QTimer* m_completeTimer = nullptr;
    std::vector<lsp::TDiagnostic> m_diagnostics;
    std::vector<lsp::TCompletion> m_shownCompletions;
    long m_completionStart = -1;
    int m_requestGeneration = 0;  // answers of an older generation are for a page that has moved on
    long m_dwellPosition = -1;
};
