#pragma once
// The project model's tests: pages that hold their text in memory, windows that keep their tabs in a
// list, a configuration store in the test's temporary folder and a project manager.
#include "config/Config.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pagefixture {

// The text of one page, or of every page of a link group that shares it.
struct TextDocument {
    std::string Text;
    bool Modified = false;
};

class TextPage : public IPage {
public:
    bool Modified() const override { return m_doc->Modified; }
    void SetModified(bool modified) override { m_doc->Modified = modified; }
    bool IsEmpty() const override { return m_doc->Text.empty(); }
    bool LoadFile(const std::string& fileName, std::string* error) override
    {
        std::string bytes;
        if (!fsys::ReadFile(fileName, bytes, error))
            return false;
        m_doc->Text = bytes;
        m_doc->Modified = false;
        return true;
    }
    bool EncodedText(std::string& bytes, std::string* error) const override
    {
        // A NUL stands for a character that the page's code page cannot hold.
        if (m_doc->Text.find('\0') != std::string::npos) {
            if (error)
                *error = "no such character in the code page";
            return false;
        }
        bytes = m_doc->Text;
        return true;
    }
    void TakeTextOf(const IPage& other) override
    {
        m_doc->Text = static_cast<const TextPage&>(other).Text();
        m_doc->Modified = false;
    }
    int CaretLine() const override { return m_line; }
    int CaretColumn() const override { return m_column; }
    void SetCaretLineColumn(int line, int column) override
    {
        m_line = line;
        m_column = column;
    }
    void ShareDocumentOf(IPage& other) override { m_doc = static_cast<TextPage&>(other).m_doc; }
    void UseOwnDocumentCopy() override { m_doc = std::make_shared<TextDocument>(*m_doc); }

    const std::string& Text() const { return m_doc->Text; }
    void Type(const std::string& text)
    {
        m_doc->Text += text;
        m_doc->Modified = true;
    }

private:
    std::shared_ptr<TextDocument> m_doc = std::make_shared<TextDocument>();
    int m_line = 1, m_column = 1;
};

class TabWindow;

// Makes the windows and keeps them for the test's life, as closed windows are looked at afterwards.
class TabWindows : public IPageWindowFactory {
public:
    IPageWindow* NewWindow(bool shown, bool maximized) override;
    std::vector<std::unique_ptr<TabWindow>> Windows;
    IPageWindow* Active = nullptr;
};

class TabWindow : public IPageWindow {
public:
    explicit TabWindow(TabWindows& owner) : m_owner(owner) {}

    IPage* NewPage(TCustomSource*, IPage* handedOver) override
    {
        if (handedOver)
            return handedOver;
        Pages.push_back(std::make_unique<TextPage>());
        return Pages.back().get();
    }
    int AddTab(TCustomSource* entry, int position) override
    {
        if (position < 0 || position > int(Tabs.size()))
            position = int(Tabs.size());
        Tabs.insert(Tabs.begin() + position, entry);
        return position;
    }
    void ShowEntry(TCustomSource* entry) override
    {
        if (entry && entry->PageWindow() && entry->PageWindow() != this) {
            entry->PageWindow()->ShowEntry(entry);
            return;
        }
        Shown = entry;
        Activate();
    }
    TCustomSource* ShownEntry() const override { return Shown; }
    int PageCount() const override { return int(Tabs.size()); }
    void FreePage(TCustomSource* entry) override
    {
        IPage* page = entry->Page();
        RemoveTab(entry);
        entry->PageFreed();
        std::erase_if(Pages, [page](const auto& p) { return p.get() == page; });
    }
    void ReleasePage(TCustomSource* entry) override { RemoveTab(entry); }
    void UpdateCaption() override { ++Captions; }
    void EntryRenamed(TCustomSource*) override { ++Captions; }
    bool IsActiveWindow() const override { return m_owner.Active == this; }
    void Activate() override { m_owner.Active = this; }
    void CloseWindow() override { Closed = true; }

    std::vector<TCustomSource*> Tabs;
    std::vector<std::unique_ptr<TextPage>> Pages;
    TCustomSource* Shown = nullptr;
    int Captions = 0;
    bool Closed = false;

private:
    void RemoveTab(TCustomSource* entry)
    {
        std::erase(Tabs, entry);
        if (Shown == entry)
            Shown = Tabs.empty() ? nullptr : Tabs.front();
    }
    TabWindows& m_owner;
};

inline IPageWindow* TabWindows::NewWindow(bool, bool)
{
    Windows.push_back(std::make_unique<TabWindow>(*this));
    return Windows.back().get();
}

inline std::string ReadAll(const std::string& path) { return testenv::FileText(path); }

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    fsys::CreateDirectories(fsys::DirectoryOf(path));
    ASSERT_TRUE(fsys::WriteFileAtomically(path, bytes));
}

// Each test gets its own folder, store and manager; the windows outlive the manager.
class ProjectModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int caseNo = 0;
        Dir = testenv::Scratch("project-case" + std::to_string(++caseNo));
        IniConfig = new TIniConfig(Dir + "velmo-test.ini");
        PageWindows = &Windows;
        Manager = std::make_unique<TProjectManager>();
    }
    void TearDown() override
    {
        Manager.reset();
        PageWindows = nullptr;
        delete IniConfig;
        IniConfig = nullptr;
    }

    static TextPage* Page(const TCustomSource* entry) { return static_cast<TextPage*>(entry->Page()); }
    static TabWindow* Window(const TCustomSource* entry) { return static_cast<TabWindow*>(entry->PageWindow()); }

    std::string Dir;
    TabWindows Windows;
    std::unique_ptr<TProjectManager> Manager;
};

}  // namespace pagefixture
