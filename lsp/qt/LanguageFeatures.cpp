#include "lsp/qt/LanguageFeatures.h"

#include "editor/qt/EditorTexts.h"
#include "editor/qt/StreakSynEdit.h"
#include "lsp/Fortls.h"
#include "lsp/LspClient.h"
#include "lsp/LspServers.h"
#include "lsp/LspUris.h"
#include "lsp/Outline.h"
#include "lsp/qt/FindentCommands.h"
#include "lsp/qt/LanguagePanels.h"
#include "lsp/qt/PageLanguage.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>

using nlohmann::json;
using SB = QsciScintillaBase;

namespace {

constexpr int WatchMs = 1000;
constexpr int OutlineDelayMs = 400;
const char* const ServerCommands[] = {"actGoToDefinition", "actFindReferences", "actComplete"};

QString LspText(TStringsEnum id) { return edtext::Text(id); }

}  // namespace

TLanguageFeatures::TLanguageFeatures(IMainCore& core, QObject* parent)
    : QObject(parent), m_window(std::make_unique<TLanguageWindow>(core))
{
    m_servers = std::make_unique<lsp::TServers>([this](const std::string& folder) {
        lsp::TFortlsSettings settings;
        // The INCLUDE folders the project's compiler options name, and the folder itself.
        settings.IncludeFolders = lsp::IncludeFoldersOf(TLanguageWindow::CompilerOptions(), folder);
        return lsp::FortlsServer(folder, settings);
    });

    m_outline = new TOutlinePanel;
    m_outlineDock = m_window->AddPanel("tbrOutline", "Outline", m_outline);
    m_references = new TReferencesPanel;
    m_referencesDock = m_window->AddPanel("tbrReferences", "References", m_references);
    for (auto [id, dock] : {std::pair{"actOutline", m_outlineDock}, std::pair{"actReferences", m_referencesDock}})
        if (QAction* action = m_window->Action(id)) {
            connect(action, &QAction::triggered, dock, [dock = dock](bool) { dock->setVisible(!dock->isVisible()); });
            connect(dock, &QDockWidget::visibilityChanged, action, [action, dock = dock] { action->setChecked(dock->isVisible()); });
        }
    connect(m_outlineDock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            RefreshOutline();
    });
    connect(m_outline, &TOutlinePanel::Chosen, this, [this](int line) {
        if (m_outlinePage)
            if (TPageLanguage* page = TPageLanguage::Of(m_outlinePage)) {
                page->MoveCaretTo(line, 0);
                m_outlinePage->setFocus();
            }
    });
    connect(m_references, &TReferencesPanel::Chosen, this, &TLanguageFeatures::ShowPlace);

    if (QAction* a = m_window->Action("actGoToDefinition"))
        connect(a, &QAction::triggered, this, &TLanguageFeatures::GoToDefinition);
    if (QAction* a = m_window->Action("actFindReferences"))
        connect(a, &QAction::triggered, this, &TLanguageFeatures::FindReferences);
    if (QAction* a = m_window->Action("actComplete"))
        connect(a, &QAction::triggered, this, &TLanguageFeatures::Complete);
    ConnectFindentCommands(*m_window, this);
    m_window->SetFact(TRule::LanguageServer, [this] { return Available(m_window->ActiveEditorControl()); });

    m_outlineTimer = new QTimer(this);
    m_outlineTimer->setSingleShot(true);
    m_outlineTimer->setInterval(OutlineDelayMs);
    connect(m_outlineTimer, &QTimer::timeout, this, &TLanguageFeatures::RefreshOutline);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (auto* page = qobject_cast<TStreakSynEdit*>(now)) {
            AttachPage(page);
            if (page != m_outlinePage)
                m_outlineTimer->start();
        }
    });
    m_watch = new QTimer(this);
    m_watch->setInterval(WatchMs);
    connect(m_watch, &QTimer::timeout, this, &TLanguageFeatures::Watch);
    m_watch->start();
    QTimer::singleShot(0, this, &TLanguageFeatures::Watch);
}

// Pages that outlive this find their helpers cut off from it (they hold it by a guarded pointer).
TLanguageFeatures::~TLanguageFeatures() = default;

bool TLanguageFeatures::ServerInstalled()
{
    // Looked up on PATH at most every few seconds: the rules ask on every idle pass.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_installedCheckedAt > 5000) {
        m_installed = lsp::FortlsInstalled();
        m_installedCheckedAt = now;
    }
    return m_installed;
}

lsp::TClient* TLanguageFeatures::ClientFor(const std::string& folder)
{
    if (folder.empty() || !ServerInstalled())
        return nullptr;
    std::string error;
    lsp::TClient* client = m_servers->ForFolder(folder, &error);
    if (!client || m_notifiers.count(client))
        return client;
    auto* notifier = new QSocketNotifier(client->WakeFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [client] { client->Dispatch(); });
    m_notifiers[client] = notifier;
    const std::string key = client->Spec().RootFolder;
    client->SetNotificationHandler([this, key](const std::string& method, const json& params) {
        OnNotification(key, method, params);
    });
    return client;
}

bool TLanguageFeatures::Available(const TStreakSynEdit* page, QString* why)
{
    QString reason;
    if (!ServerInstalled()) {
        reason = LspText(strLspNotInstalled);
    } else if (TPageLanguage* helper = TPageLanguage::Of(page); !helper || helper->Path().empty() ||
                                                                 helper->Folder().empty()) {
        reason = page ? LspText(strLspNoFile) : QString();
    } else if (lsp::TClient* client = helper->Client(); !client) {
        reason = edtext::Format(LspText(strLspFailed), QString());
    } else if (client->State() == lsp::TClient::EState::Failed) {
        reason = edtext::Format(LspText(strLspFailed), QString::fromStdString(client->FailureText()));
    } else if (client->State() != lsp::TClient::EState::Ready) {
        reason = LspText(strLspStarting);
    }
    if (why)
        *why = reason;
    return reason.isEmpty() && page;
}

bool TLanguageFeatures::Claim(const std::string& path, TPageLanguage* page)
{
    auto [it, added] = m_owners.emplace(path, page);
    return added || it->second == page;
}

void TLanguageFeatures::Release(const std::string& path, TPageLanguage* page)
{
    if (auto it = m_owners.find(path); it != m_owners.end() && it->second == page)
        m_owners.erase(it);
}

const std::vector<lsp::TDiagnostic>& TLanguageFeatures::DiagnosticsOf(const std::string& path) const
{
    static const std::vector<lsp::TDiagnostic> none;
    const auto it = m_diagnostics.find(path);
    return it == m_diagnostics.end() ? none : it->second;
}

void TLanguageFeatures::AttachPage(TStreakSynEdit* page)
{
    if (!page || TPageLanguage::Of(page))
        return;
    TPageLanguage& helper = TPageLanguage::Attach(*page, *this);
    connect(&helper, &TPageLanguage::Synced, this, [this, page] {
        if (page == m_window->ActiveEditorControl())
            m_outlineTimer->start();
    });
    connect(page, &QsciScintilla::cursorPositionChanged, this, [this, page] {
        if (page == m_outlinePage)
            FollowCaretInOutline();
    });
}

// New pages, renamed files, servers that ended or failed: what no signal tells is looked at now and then.
void TLanguageFeatures::Watch()
{
    for (TStreakSynEdit* page : m_window->Pages()) {
        AttachPage(page);
        TPageLanguage::Of(page)->Follow();
    }
    for (auto& [client, notifier] : m_notifiers) {
        int& seen = m_restartsSeen[client];
        if (client->Restarts() != seen) {
            seen = client->Restarts();
            m_window->SetStatusMessage(LspText(strLspRestarted));
        }
    }
    UpdateCommandHints();
    if (m_window->ActiveEditorControl() != m_outlinePage && !m_outlineTimer->isActive())
        m_outlineTimer->start();
}

void TLanguageFeatures::UpdateCommandHints()
{
    QString why;
    Available(m_window->ActiveEditorControl(), &why);
    for (const char* id : ServerCommands) {
        QAction* action = m_window->Action(id);
        if (!action)
            continue;
        // The table's hint, with the reason the command cannot be used now; a language change puts the
        // plain hint back, so it is compared each time.
        const QString plain = action->statusTip().section(QStringLiteral(" — "), 0, 0);
        const QString wanted = why.isEmpty() ? plain : plain + QStringLiteral(" — ") + why;
        if (action->statusTip() != wanted) {
            action->setStatusTip(wanted);
            action->setToolTip(QString(wanted).remove('&'));
        }
    }
}

void TLanguageFeatures::OnNotification(const std::string& folder, const std::string& method, const json& params)
{
    if (method != "textDocument/publishDiagnostics")
        return;
    auto report = lsp::DiagnosticsOf(params, folder);
    if (!report)
        return;  // a file outside the project is none of ours
    m_diagnostics[report->Path] = report->Diagnostics;
    for (TStreakSynEdit* page : m_window->Pages())
        if (TPageLanguage* helper = TPageLanguage::Of(page); helper && helper->Path() == report->Path)
            helper->ShowDiagnostics(report->Diagnostics);
}

TPageLanguage* TLanguageFeatures::ActivePage()
{
    TStreakSynEdit* page = m_window->ActiveEditorControl();
    if (!page)
        return nullptr;
    AttachPage(page);
    TPageLanguage* helper = TPageLanguage::Of(page);
    helper->Follow();
    QString why;
    if (!Available(page, &why)) {
        m_window->SetStatusMessage(why);
        return nullptr;
    }
    helper->SyncNow();
    return helper;
}

void TLanguageFeatures::GoToDefinition()
{
    TPageLanguage* page = ActivePage();
    if (!page)
        return;
    QPointer<TStreakSynEdit> from(&page->Page());
    const std::string folder = page->Folder();
    page->Client()->Request("textDocument/definition", page->PositionParams(), [this, from, folder](const lsp::TReply& reply) {
        const auto places = reply.Ok ? lsp::PlacesOf(reply.Result, folder) : std::vector<lsp::TPlace>{};
        if (!from || places.empty()) {
            m_window->SetStatusMessage(reply.Ok ? LspText(strLspNoDefinition)
                                                : edtext::Format(LspText(strLspFailed), QString::fromStdString(reply.Error)));
            return;
        }
        ShowPlace(places.front());
        Q_EMIT DefinitionShown();
    });
}

void TLanguageFeatures::ShowPlace(const lsp::TPlace& place)
{
    TStreakSynEdit* page = nullptr;
    for (TStreakSynEdit* p : m_window->Pages())
        if (m_window->PageFile(p) == place.Path || fsys::SameFile(m_window->PageFile(p), place.Path))
            page = p;
    TStreakSynEdit* shown = m_window->ShowFile(place.Path);
    if (shown)
        page = shown;
    if (!page)
        return;
    AttachPage(page);
    TPageLanguage::Of(page)->MoveCaretTo(place.Line, place.Character);
    page->setFocus();
}

void TLanguageFeatures::FindReferences()
{
    TPageLanguage* page = ActivePage();
    if (!page)
        return;
    json params = page->PositionParams();
    params["context"] = {{"includeDeclaration", true}};
    const long caret = page->Page().SendScintilla(SB::SCI_GETCURRENTPOS);
    const long start = page->Page().SendScintilla(SB::SCI_WORDSTARTPOSITION, caret, 1L);
    const long end = page->Page().SendScintilla(SB::SCI_WORDENDPOSITION, caret, 1L);
    const QString name = QString::fromUtf8(
        reinterpret_cast<const char*>(page->Page().SendScintilla(SB::SCI_GETRANGEPOINTER, start, end - start)),
        int(end - start));
    const std::string folder = page->Folder();
    page->Client()->Request("textDocument/references", params, [this, folder, name](const lsp::TReply& reply) {
        auto places = reply.Ok ? lsp::PlacesOf(reply.Result, folder) : std::vector<lsp::TPlace>{};
        std::sort(places.begin(), places.end(), [](const lsp::TPlace& a, const lsp::TPlace& b) {
            return std::tie(a.Path, a.Line, a.Character) < std::tie(b.Path, b.Line, b.Character);
        });
        std::map<std::string, QStringList> files;
        m_references->SetPlaces(name, places, [this, &files](const std::string& path, int line) {
            // An open page's text, else the file's (read once; a file that is too big is not read).
            for (TStreakSynEdit* p : m_window->Pages())
                if (m_window->PageFile(p) == path)
                    return p->text(line).trimmed();
            auto it = files.find(path);
            if (it == files.end()) {
                std::string bytes;
                QStringList lines;
                if (fsys::ReadFile(path, bytes, nullptr, nullptr, 16u << 20))
                    lines = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).split('\n');
                it = files.emplace(path, lines).first;
            }
            return line < it->second.size() ? it->second[line].trimmed() : QString();
        });
        m_referencesDock->show();
        m_referencesDock->raise();
        m_window->SetStatusMessage(places.empty() ? LspText(strLspNoReferences)
                                                  : edtext::Format(LspText(strLspReferencesFound), QString::number(places.size())));
        Q_EMIT ReferencesShown(int(places.size()));
    });
}

void TLanguageFeatures::Complete()
{
    if (TPageLanguage* page = ActivePage())
        page->Complete();
}

void TLanguageFeatures::RefreshOutline()
{
    TStreakSynEdit* active = m_window->ActiveEditorControl();
    if (active != m_outlinePage) {
        m_outlinePage = active;
        m_outline->SetOutline({});
    }
    if (!active || !m_outlineDock->isVisible())
        return;
    AttachPage(active);
    TPageLanguage* page = TPageLanguage::Of(active);
    lsp::TClient* client = page->Client();
    if (!client || page->Path().empty() || client->State() != lsp::TClient::EState::Ready)
        return;
    page->SyncNow();
    const int generation = ++m_outlineGeneration;
    QPointer<TStreakSynEdit> asked(active);
    client->Request("textDocument/documentSymbol", {{"textDocument", {{"uri", lsp::FileUri(page->Path())}}}},
                    [this, asked, generation](const lsp::TReply& reply) {
                        if (!asked || asked != m_outlinePage || generation != m_outlineGeneration || !reply.Ok)
                            return;
                        const auto* text = reinterpret_cast<const char*>(asked->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
                        m_outline->SetOutline(lsp::OutlineOf(lsp::SymbolsOf(reply.Result),
                                                             std::string_view(text, size_t(asked->length())),
                                                             asked->SourceKind().Form == TSourceForm::Fixed));
                        FollowCaretInOutline();
                        Q_EMIT OutlineShown();
                    });
}

void TLanguageFeatures::FollowCaretInOutline()
{
    if (m_outlinePage)
        m_outline->FollowLine(m_outlinePage->CaretLine() - 1);
}
