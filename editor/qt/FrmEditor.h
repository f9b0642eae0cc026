#pragma once
#include "app/qt/FormBase.h"
#include "editor/SourceForm.h"
#include "editor/qt/EditorPages.h"
#include "project/Pages.h"

#include <QFrame>
#include <QTabBar>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QMdiSubWindow;
class QStackedLayout;
class QStatusBar;
class QToolButton;
class TCustomSource;
class TStreakSynEdit;
class TfrmEditor;
struct TTabDrag;

// The panel that holds the pages of an editor window, on top of each other.
class TBevelPanel : public QFrame {
    Q_OBJECT
public:
    explicit TBevelPanel(QWidget* parent = nullptr);
};

// The tab row of an editor window: one tab per page, tabs can be dragged within the row and to another
// editor window's row.
class TEditorTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TEditorTabBar(TfrmEditor& owner);
    TfrmEditor& Owner() const { return m_owner; }
    TCustomSource* EntryAt(int index) const;
    int IndexOfEntry(const TCustomSource* entry) const;
    // The gap a drop at the point falls into: 0 before the first tab .. count() after the last.
    int DropIndexAt(const QPoint& pos) const;

    // Lets a tab dropped onto the empty frame (the MDI area's viewport) open its page in a new window.
    static void AcceptDropsOnFrame(QWidget* frame);
    static const char* MimeType;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TfrmEditor& m_owner;
    QPoint m_pressPos;
    int m_pressIndex = -1;
};

// An editor window: an MDI child with a row of tabs and one page per open entry. The project model opens,
// shows, moves and frees its pages through IPageWindow.
class TfrmEditor : public TfrmWidgetBase, public IPageWindow {
    Q_OBJECT
public:
    TfrmEditor(bool createShown, bool createMaximized);
    ~TfrmEditor() override;

    QMdiSubWindow* SubWindow() const { return m_subWindow; }
    TCustomSource* ShownEntry() const override { return m_shownEntry; }
    bool CreateShown() const { return m_createShown; }
    bool CreateMaximized() const { return m_createMaximized; }

    IPage* NewPage(TCustomSource* entry, IPage* handedOver) override;
    int AddTab(TCustomSource* entry, int position) override;
    int PageCount() const override;
    TCustomSource* PageEntry(int index) const;
    void ShowEntry(TCustomSource* entry) override;
    void RemovePage(TCustomSource* entry);
    void FreePage(TCustomSource* entry) override;
    void UpdateCaption() override;
    void EntryRenamed(TCustomSource* entry) override;
    void NextPage();
    void PreviousPage();
    void MarkErrorLine(int line);
    void ClearErrorLines();
    const std::vector<int>& ErrorLines() const { return m_errorLines; }
    bool GetStatusbarVisible() const;
    void SetStatusbarVisible(bool visible);
    void ApplyEditorSettings(TStreakSynEdit* control);

    // Within the tab row: from = the dragged tab's index, dropIndex = the gap dropped into (counted before
    // the move).
    void MoveTab(int from, int dropIndex);
    // Hands a page over between windows: takes the entry's tab out of this row (its control survives).
    void ReleasePage(TCustomSource* entry) override;
    bool IsActiveWindow() const override;
    void Activate() override;
    void CloseWindow() override;
    void ToggleMaximized();

    TEditorTabBar* TabRow() const { return m_tabEditor; }
    QStatusBar* StatusBar() const { return m_sbrEditor; }
    QWidget* StatusGroup() const { return m_statusEditor; }
    QString StatusPositionText() const;
    QString StatusStateText() const;
    QString StatusModeText() const;
    QString StatusSelModeText() const;
    QString StatusFormText() const;
    // The source-form choices for the shown page: in the status bar and the page's context menu.
    QMenu* SourceFormMenu() const { return m_formMenu; }
    // The user's choice for the shown entry's form (none: as its file name says); every page of it follows.
    void ChooseSourceForm(std::optional<TSourceForm> form);

    // Asks whether to replace one occurrence; the message box's modal result (mrYes, mrNo, mrCancel,
    // mrYesToAll).
    int AskReplace(const QString& findText);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    void OnStatusChange(TStreakSynEdit* control, int changes);
    void OnTabChosen(int index);
    void UpdateFormMenu();

    QMdiSubWindow* m_subWindow = nullptr;
    TEditorTabBar* m_tabEditor = nullptr;
    TBevelPanel* m_bevelPanel1 = nullptr;
    QStackedLayout* m_pages = nullptr;
    QStatusBar* m_sbrEditor = nullptr;
    QWidget* m_statusEditor = nullptr;
    QLabel* m_statusPosition = nullptr;
    QLabel* m_statusState = nullptr;
    QToolButton* m_statusMode = nullptr;
    QToolButton* m_statusSelMode = nullptr;
    QToolButton* m_statusForm = nullptr;
    QMenu* m_formMenu = nullptr;
    QAction* m_formByName = nullptr;
    QAction* m_formFixed = nullptr;
    QAction* m_formFree = nullptr;
    TCustomSource* m_shownEntry = nullptr;
    bool m_createShown;
    bool m_createMaximized;
    bool m_choosing = false;
    bool m_released = false;
    std::vector<int> m_errorLines;
};
