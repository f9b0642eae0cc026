#pragma once
// The interfaces through which the project model reaches the editor windows.
#include <string>

class TCustomSource;

// The project model reaches the editor windows only through these interfaces, the way the build driver
// reaches the model through IBuildSource: the model decides when an entry gets, shows, moves or loses a
// page; the windows (editor/qt) decide how that looks.

// One entry's page: its text, modified flag and caret.
class IPage {
public:
    virtual ~IPage() = default;

    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool IsEmpty() const = 0;
    // Reads the file into the page, as opening it does (no edit, no undo step). False with the reason.
    virtual bool LoadFile(const std::string& fileName, std::string* error) = 0;
    // The text as it is saved: encoded in the page's code page. False with the reason when some character
    // has no form there.
    virtual bool EncodedText(std::string& bytes, std::string* error) const = 0;
    // The other page's text becomes this page's text in one undoable step; the page then counts as saved.
    virtual void TakeTextOf(const IPage& other) = 0;
    virtual int CaretLine() const = 0;    // 1-based
    virtual int CaretColumn() const = 0;  // 1-based
    virtual void SetCaretLineColumn(int line, int column) = 0;

    // Link groups: the page shows the other page's document (one text, one undo history) until it takes a
    // copy of its own again.
    virtual void ShareDocumentOf(IPage& other) = 0;
    virtual void UseOwnDocumentCopy() = 0;
};

// An editor window: a row of tabs, one page per entry.
class IPageWindow {
public:
    virtual ~IPageWindow() = default;

    // A page for the entry: a new one, or the page handed over from another window (ReleasePage there).
    virtual IPage* NewPage(TCustomSource* entry, IPage* handedOver) = 0;
    // The entry's tab at position (-1: at the end); its index.
    virtual int AddTab(TCustomSource* entry, int position) = 0;
    virtual void ShowEntry(TCustomSource* entry) = 0;
    virtual TCustomSource* ShownEntry() const = 0;
    virtual int PageCount() const = 0;
    // Takes the entry's tab and page away and destroys the page; the entry's Page() is empty by then.
    virtual void FreePage(TCustomSource* entry) = 0;
    // Takes the entry's tab away but keeps its page alive for another window's NewPage.
    virtual void ReleasePage(TCustomSource* entry) = 0;
    virtual void UpdateCaption() = 0;
    virtual void EntryRenamed(TCustomSource* entry) = 0;
    virtual bool IsActiveWindow() const = 0;
    // Brings the window to the front of the frame.
    virtual void Activate() = 0;
    // Closes the window (it has no page left).
    virtual void CloseWindow() = 0;
};

// Makes editor windows for the model. The editor windows install one (PageWindows); without it entries
// have no pages, and a build reads their files from disk.
class IPageWindowFactory {
public:
    virtual ~IPageWindowFactory() = default;
    virtual IPageWindow* NewWindow(bool shown, bool maximized) = 0;
    // Redrawing of the frame held back while several windows change at once; calls nest.
    virtual void BeginRedrawLock() {}
    virtual void EndRedrawLock() {}
};

extern IPageWindowFactory* PageWindows;
