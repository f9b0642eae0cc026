#pragma once
// The language server's features in the main window: one fortls per project folder, started when a page of
// the folder first needs it; the pages' helpers (TPageLanguage); the commands Go to Definition, Find
// References and Complete Word; the Outline and References panels. Without fortls, or while it fails, the
// commands are disabled and their hints say why; the rest of Velmo is not touched by it.
#include "lsp/LspReplies.h"
#include "lsp/qt/LanguageWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class IMainCore;
class QDockWidget;
class QSocketNotifier;
class QTimer;
class TOutlinePanel;
class TPageLanguage;
class TReferencesPanel;
class TStreakSynEdit;
namespace lsp {
class TClient;
class TServers;
}

class TLanguageFeatures : public QObject {
    Q_OBJECT
public:
    explicit TLanguageFeatures(IMainCore& core, QObject* parent = nullptr);
    ~TLanguageFeatures() override;

    TLanguageWindow& Window() const { return *m_window; }

    // The folder's server, started when it is new; none when it cannot be started.
    lsp::TClient* ClientFor(const std::string& folder);
    // Whether the page's server can answer now; else why not, for the user.
    bool Available(const TStreakSynEdit* page, QString* why = nullptr);

    // Of the pages that show one file (a link group), one tells the server of it.
    bool Claim(const std::string& path, TPageLanguage* page);
    void Release(const std::string& path, TPageLanguage* page);
    const std::vector<lsp::TDiagnostic>& DiagnosticsOf(const std::string& path) const;

    void GoToDefinition();
    void FindReferences();
    void Complete();

    TOutlinePanel* Outline() const { return m_outline; }
    TReferencesPanel* References() const { return m_references; }
    QDockWidget* OutlineDock() const { return m_outlineDock; }
    QDockWidget* ReferencesDock() const { return m_referencesDock; }

Q_SIGNALS:
    // The caret has gone to the definition asked for (on the page now in front).
    void DefinitionShown();
    // The outline of the page in front has been filled.
    void OutlineShown();
    void ReferencesShown(int count);

private:
    bool ServerInstalled();
    void Watch();
    void AttachPage(TStreakSynEdit* page);
    void OnNotification(const std::string& folder, const std::string& method, const nlohmann::json& params);
    void ShowPlace(const lsp::TPlace& place);
    void RefreshOutline();
    void FollowCaretInOutline();
    void UpdateCommandHints();
    TPageLanguage* ActivePage();

    std::unique_ptr<TLanguageWindow> m_window;
    std::unique_ptr<lsp::TServers> m_servers;
    std::map<lsp::TClient*, QSocketNotifier*> m_notifiers;
    std::map<std::string, TPageLanguage*> m_owners;
    std::map<std::string, std::vector<lsp::TDiagnostic>> m_diagnostics;
    std::map<lsp::TClient*, int> m_restartsSeen;
    std::map<std::string, QString> m_hintsShown;  // action -> the reason last put in its hint
    QTimer* m_watch = nullptr;
    QTimer* m_outlineTimer = nullptr;
    TOutlinePanel* m_outline = nullptr;
    TReferencesPanel* m_references = nullptr;
    QDockWidget* m_outlineDock = nullptr;
    QDockWidget* m_referencesDock = nullptr;
    QPointer<TStreakSynEdit> m_outlinePage;
    int m_outlineGeneration = 0;
    bool m_installed = false;
    qint64 m_installedCheckedAt = -1000000;
};
