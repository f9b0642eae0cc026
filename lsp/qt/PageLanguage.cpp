#include "lsp/qt/PageLanguage.h"

#include "editor/qt/StreakSynEdit.h"
#include "lsp/LspClient.h"
#include "lsp/LspTextChange.h"
#include "lsp/LspUris.h"
#include "lsp/qt/LanguageFeatures.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using nlohmann::json;
using SB = QsciScintillaBase;

namespace {

constexpr int SyncDelayMs = 300;      // after the last keystroke
constexpr int CompleteDelayMs = 120;  // after the last letter of a word
constexpr int CompleteAfterLetters = 3;
constexpr int DwellMs = 600;
constexpr int CompletionList = 1;     // the id of the page's user list of completions
const char* const PropertyName = "velmoPageLanguage";

bool WordChar(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'; }

}  // namespace

TPageLanguage::TPageLanguage(TStreakSynEdit& page, TLanguageFeatures& features)
    : QObject(&page), m_page(page), m_features(&features)
{
    m_syncTimer = new QTimer(this);
    m_syncTimer->setSingleShot(true);
    // Started once per pause in the typing, not at every key: when it runs out early it waits the rest.
    connect(m_syncTimer, &QTimer::timeout, this, [this] {
        const qint64 quiet = m_lastChange.elapsed();
        if (quiet < SyncDelayMs)
            m_syncTimer->start(int(SyncDelayMs - quiet));
        else
            SyncNow();
    });
    m_completeTimer = new QTimer(this);
    m_completeTimer->setSingleShot(true);
    connect(m_completeTimer, &QTimer::timeout, this, [this] {
        const qint64 quiet = m_lastLetter.elapsed();
        if (quiet < CompleteDelayMs)
            m_completeTimer->start(int(CompleteDelayMs - quiet));
        else
            Complete();
    });

    connect(&page, &QsciScintilla::textChanged, this, &TPageLanguage::OnTextChanged);
    connect(&page, &TStreakSynEdit::PageTextChanged, this, &TPageLanguage::OnTextChanged);
    connect(&page, &QsciScintillaBase::SCN_CHARADDED, this, &TPageLanguage::OnCharAdded);
    connect(&page, &QsciScintillaBase::SCN_DWELLSTART, this, &TPageLanguage::OnDwell);
    connect(&page, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) { m_dwellPosition = -1; });
    connect(&page, &QsciScintilla::userListActivated, this, &TPageLanguage::OnUserList);
    connect(&page, &TStreakSynEdit::StatusChanged, this, [this](int changes) {
        if (changes & scModified)
            Follow();
    });
    page.SendScintilla(SB::SCI_SETMOUSEDWELLTIME, DwellMs);

    // The diagnostics' gutter: a margin of its own, shown while there is something to mark.
    page.setMarginType(Margin, QsciScintilla::SymbolMargin);
    page.setMarginWidth(Margin, 0);
    page.setMarginMarkerMask(Margin, (1 << ErrorMarker) | (1 << WarningMarker));
    page.markerDefine(QsciScintilla::Circle, ErrorMarker);
    page.setMarkerBackgroundColor(QColor(0xD0, 0x30, 0x30), ErrorMarker);
    page.setMarkerForegroundColor(QColor(0x80, 0x10, 0x10), ErrorMarker);
    page.markerDefine(QsciScintilla::Circle, WarningMarker);
    page.setMarkerBackgroundColor(QColor(0xE8, 0xB0, 0x20), WarningMarker);
    page.setMarkerForegroundColor(QColor(0x80, 0x60, 0x10), WarningMarker);
    page.SendScintilla(SB::SCI_INDICSETSTYLE, Indicator, SB::INDIC_SQUIGGLE);
    page.SendScintilla(SB::SCI_INDICSETFORE, Indicator, QColor(0xD0, 0x30, 0x30));
    page.setAutoCompletionCaseSensitivity(false);
    m_wasModified = page.Modified();
    Follow();
}

TPageLanguage::~TPageLanguage()
{
    if (m_features && !m_path.empty()) {
        if (m_owner) {
            if (lsp::TClient* client = Client())
                client->CloseDocument(m_path);
        }
        m_features->Release(m_path, this);
    }
}

TPageLanguage* TPageLanguage::Of(const TStreakSynEdit* page)
{
    return page ? page->property(PropertyName).value<TPageLanguage*>() : nullptr;
}

TPageLanguage& TPageLanguage::Attach(TStreakSynEdit& page, TLanguageFeatures& features)
{
    if (TPageLanguage* helper = Of(&page))
        return *helper;
    auto* helper = new TPageLanguage(page, features);
    page.setProperty(PropertyName, QVariant::fromValue(helper));
    return *helper;
}

// Asked on every typed character: the folder's client is looked up once and kept (a folder's client lives as
// long as the features do).
lsp::TClient* TPageLanguage::Client() const
{
    if (m_folder.empty() || !m_features)
        return nullptr;
    if (!m_client)
        m_client = m_features->ClientFor(m_folder);
    return m_client;
}

void TPageLanguage::Follow()
{
    if (!m_features)
        return;
    const std::string path = m_features->Window().PageFile(&m_page);
    const bool modified = m_page.Modified();
    if (path == m_path) {
        // Saved: the server reads the file again (and fortls reports its diagnostics then).
        if (m_wasModified && !modified && m_owner && !m_path.empty())
            if (lsp::TClient* client = Client()) {
                SyncNow();
                client->SaveDocument(m_path);
            }
        m_wasModified = modified;
        return;
    }
    m_wasModified = modified;
    if (!m_path.empty()) {
        if (m_owner)
            if (lsp::TClient* client = Client())
                client->CloseDocument(m_path);
        m_features->Release(m_path, this);
        ShowDiagnostics({});
    }
    m_path = path;
    m_owner = false;
    m_client = nullptr;
    m_triggersKnown = false;
    m_folder = path.empty() ? std::string() : m_features->Window().ServerFolder(&m_page);
    // A file outside its project's folder has no server of its own (the server only answers inside it).
    if (!m_path.empty() && !lsp::ProjectPathOfUri(lsp::FileUri(m_path), m_folder))
        m_folder.clear();
    if (m_path.empty() || m_folder.empty())
        return;
    m_owner = m_features->Claim(m_path, this);
    if (m_owner)
        if (lsp::TClient* client = Client()) {
            const auto* text = reinterpret_cast<const char*>(m_page.SendScintilla(SB::SCI_GETCHARACTERPOINTER));
            client->OpenDocument(m_path, "fortran", std::string(text, size_t(m_page.length())));
            m_dirty = false;
        }
    ShowDiagnostics(m_features->DiagnosticsOf(m_path));
}

void TPageLanguage::OnTextChanged()
{
    m_dirty = true;
    ++m_requestGeneration;
    m_lastChange.start();
    if (!m_syncTimer->isActive())
        m_syncTimer->start(SyncDelayMs);
}

void TPageLanguage::SyncNow()
{
    m_syncTimer->stop();
    if (!m_dirty || m_path.empty() || !m_features)
        return;
    m_dirty = false;
    // A linked page shares its text with the page that tells the server of it, unless that one has gone.
    if (!m_owner && !(m_owner = m_features->Claim(m_path, this)))
        return;
    if (lsp::TClient* client = Client()) {
        const auto* text = reinterpret_cast<const char*>(m_page.SendScintilla(SB::SCI_GETCHARACTERPOINTER));
        std::string bytes(text, size_t(m_page.length()));
        if (client->HasDocument(m_path))
            client->ChangeDocument(m_path, bytes);
        else
            client->OpenDocument(m_path, "fortran", bytes);
        Q_EMIT Synced();
    }
}

std::string TPageLanguage::LineText(int line) const
{
    const long start = m_page.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long end = m_page.SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
    if (start < 0 || end < start)
        return {};
    const auto* text = reinterpret_cast<const char*>(m_page.SendScintilla(SB::SCI_GETRANGEPOINTER, start, end - start));
    return text ? std::string(text, size_t(end - start)) : std::string();
}

int TPageLanguage::LineOf(long position) const
{
    return int(m_page.SendScintilla(SB::SCI_LINEFROMPOSITION, position));
}

json TPageLanguage::PositionParams(long position) const
{
    const int line = LineOf(position);
    const long start = m_page.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const std::string prefix = LineText(line).substr(0, size_t(std::max(0L, position - start)));
    const int character = lsp::PositionAt(prefix, prefix.size()).Character;
    return {{"textDocument", {{"uri", lsp::FileUri(m_path)}}}, {"position", {{"line", line}, {"character", character}}}};
}

json TPageLanguage::PositionParams() const
{
    return PositionParams(m_page.SendScintilla(SB::SCI_GETCURRENTPOS));
}

void TPageLanguage::MoveCaretTo(int line, int character)
{
    const int lines = int(m_page.SendScintilla(SB::SCI_GETLINECOUNT));
    line = std::clamp(line, 0, std::max(0, lines - 1));
    const long start = m_page.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    const long position = start + long(lsp::OffsetOfCharacter(LineText(line), character));
    const int column = int(m_page.SendScintilla(SB::SCI_GETCOLUMN, position)) + 1;
    m_page.SetCaretLineColumn(line + 1, column);
    m_page.SendScintilla(SB::SCI_SCROLLCARET);
}

void TPageLanguage::ShowDiagnostics(const std::vector<lsp::TDiagnostic>& diagnostics)
{
    m_diagnostics = diagnostics;
    m_page.markerDeleteAll(ErrorMarker);
    m_page.markerDeleteAll(WarningMarker);
    const long length = m_page.length();
    m_page.SendScintilla(SB::SCI_SETINDICATORCURRENT, Indicator);
    m_page.SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0L, length);
    const int lines = int(m_page.SendScintilla(SB::SCI_GETLINECOUNT));
    for (const lsp::TDiagnostic& d : m_diagnostics) {
        if (d.Line >= lines)
            continue;
        m_page.markerAdd(d.Line, d.Severity == lsp::ESeverity::Error ? ErrorMarker : WarningMarker);
        const long start = m_page.SendScintilla(SB::SCI_POSITIONFROMLINE, d.Line) +
                           long(lsp::OffsetOfCharacter(LineText(d.Line), d.Character));
        const int endLine = std::min(d.EndLine, lines - 1);
        long end = m_page.SendScintilla(SB::SCI_POSITIONFROMLINE, endLine) +
                   long(lsp::OffsetOfCharacter(LineText(endLine), d.EndCharacter));
        if (end <= start)
            end = m_page.SendScintilla(SB::SCI_GETLINEENDPOSITION, d.Line);
        if (end > start)
            m_page.SendScintilla(SB::SCI_INDICATORFILLRANGE, start, end - start);
    }
    m_page.setMarginWidth(Margin, m_diagnostics.empty() ? 0 : 14);
}

QString TPageLanguage::DiagnosticText(int line) const
{
    QStringList texts;
    for (const lsp::TDiagnostic& d : m_diagnostics)
        if (d.Line <= line && line <= d.EndLine)
            texts << QString::fromStdString(d.Message);
    return texts.join('\n');
}

void TPageLanguage::OnDwell(int position, int x, int y)
{
    // Over the margins the line under the mouse counts; over the text, the word under it as well.
    int margins = 0;
    for (int m = 0; m < 5; ++m)
        margins += m_page.marginWidth(m);
    const bool inMargin = x < margins;
    const long at = inMargin ? m_page.SendScintilla(SB::SCI_POSITIONFROMPOINT, margins + 1, y) : long(position);
    if (at < 0)
        return;
    m_dwellPosition = at;
    const int line = LineOf(at);
    const QString diagnostics = DiagnosticText(line);
    const QPoint where = m_page.viewport()->mapToGlobal(QPoint(x, y));
    if (!diagnostics.isEmpty())
        QToolTip::showText(where, diagnostics, &m_page);
    lsp::TClient* client = Client();
    if (inMargin || !client || m_path.empty() || client->State() != lsp::TClient::EState::Ready)
        return;
    SyncNow();
    const int generation = m_requestGeneration;
    QPointer<TPageLanguage> self(this);
    client->Request("textDocument/hover", PositionParams(at), [self, generation, at, where, diagnostics](const lsp::TReply& reply) {
        if (!self || self->m_requestGeneration != generation || self->m_dwellPosition != at || !reply.Ok)
            return;
        const QString hover = QString::fromStdString(lsp::HoverTextOf(reply.Result));
        if (hover.isEmpty())
            return;
        QToolTip::showText(where, diagnostics.isEmpty() ? hover : hover + "\n\n" + diagnostics, &self->m_page);
    });
}

void TPageLanguage::OnCharAdded(int ch)
{
    lsp::TClient* client = Client();
    if (!client || client->State() != lsp::TClient::EState::Ready)
        return;
    if (!m_triggersKnown) {
        const nlohmann::json caps = client->ServerCapabilities();
        m_signatureTriggers = lsp::TriggerCharactersOf(caps, "signatureHelpProvider");
        m_completionTriggers = lsp::TriggerCharactersOf(caps, "completionProvider");
        m_triggersKnown = true;
    }
    if (ch == ')') {
        m_page.SendScintilla(SB::SCI_CALLTIPCANCEL);
        return;
    }
    if (m_signatureTriggers.find(char(ch)) != std::string::npos) {
        AskSignature();
        return;
    }
    if (m_completionTriggers.find(char(ch)) != std::string::npos) {
        Complete();
        return;
    }
    if (!WordChar(ch) || m_page.SendScintilla(SB::SCI_AUTOCACTIVE))
        return;
    const long caret = m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
    const long start = m_page.SendScintilla(SB::SCI_WORDSTARTPOSITION, caret, 1L);
    if (caret - start >= CompleteAfterLetters) {
        m_lastLetter.start();
        if (!m_completeTimer->isActive())
            m_completeTimer->start(CompleteDelayMs);
    }
}

void TPageLanguage::Complete()
{
    m_completeTimer->stop();
    lsp::TClient* client = Client();
    if (!client || m_path.empty())
        return;
    SyncNow();
    const long caret = m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
    const long start = m_page.SendScintilla(SB::SCI_WORDSTARTPOSITION, caret, 1L);
    QPointer<TPageLanguage> self(this);
    client->Request("textDocument/completion", PositionParams(caret), [self, start, caret](const lsp::TReply& reply) {
        if (!self || !reply.Ok)
            return;
        // Still typing the same word: the list is for it.
        const long now = self->m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
        if (now < caret || self->m_page.SendScintilla(SB::SCI_WORDSTARTPOSITION, now, 1L) != start)
            return;
        self->ShowCompletions(start, lsp::CompletionsOf(reply.Result));
    });
}

void TPageLanguage::ShowCompletions(long wordStart, const std::vector<lsp::TCompletion>& items)
{
    const long caret = m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
    const auto* word = reinterpret_cast<const char*>(m_page.SendScintilla(SB::SCI_GETRANGEPOINTER, wordStart, caret - wordStart));
    const QString prefix = word ? QString::fromUtf8(word, int(caret - wordStart)) : QString();
    m_shownCompletions.clear();
    QStringList labels;
    for (const lsp::TCompletion& item : items) {
        const QString label = QString::fromStdString(item.Label);
        if (!label.startsWith(prefix, Qt::CaseInsensitive) || label.contains(' ') || labels.contains(label))
            continue;
        labels << label;
        m_shownCompletions.push_back(item);
    }
    if (labels.isEmpty() || (labels.size() == 1 && labels[0].compare(prefix, Qt::CaseInsensitive) == 0) ||
        !m_page.hasFocus())
        return;
    labels.sort(Qt::CaseInsensitive);
    m_completionStart = wordStart;
    m_page.SendScintilla(SB::SCI_AUTOCSETIGNORECASE, 1L);
    m_page.showUserList(CompletionList, labels);
}

void TPageLanguage::OnUserList(int id, const QString& text)
{
    if (id != CompletionList || m_completionStart < 0)
        return;
    std::string insert = text.toStdString();
    for (const lsp::TCompletion& item : m_shownCompletions)
        if (item.Label == insert) {
            insert = item.Insert;
            break;
        }
    const long caret = m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
    const long start = std::min(m_completionStart, caret);
    m_completionStart = -1;
    m_page.EditAsOneChange([&] {
        m_page.SendScintilla(SB::SCI_SETTARGETRANGE, start, caret);
        m_page.SendScintilla(SB::SCI_REPLACETARGET, long(insert.size()), insert.c_str());
        m_page.SendScintilla(SB::SCI_GOTOPOS, start + long(insert.size()));
    });
}

void TPageLanguage::AskSignature()
{
    lsp::TClient* client = Client();
    if (!client || m_path.empty())
        return;
    SyncNow();
    const long caret = m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
    QPointer<TPageLanguage> self(this);
    client->Request("textDocument/signatureHelp", PositionParams(caret), [self, caret](const lsp::TReply& reply) {
        if (!self || !reply.Ok)
            return;
        const long now = self->m_page.SendScintilla(SB::SCI_GETCURRENTPOS);
        if (self->LineOf(now) != self->LineOf(caret) || now < caret)
            return;
        const auto signature = lsp::SignatureOf(reply.Result);
        if (!signature)
            return;
        self->m_page.SendScintilla(SB::SCI_CALLTIPSHOW, caret, signature->Label.c_str());
        if (signature->ActiveStart >= 0)
            self->m_page.SendScintilla(SB::SCI_CALLTIPSETHLT, signature->ActiveStart, signature->ActiveEnd);
    });
}
