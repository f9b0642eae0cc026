// Project files of any form through the whole reader: the file is read and parsed, every listed source
// becomes an entry with its page (or fails with the model's own error), the project closes again; the
// paths of the sources read back to the same files once written relative to the project, and every byte
// survives the trip through both code pages.
#include "config/Config.h"
#include "editor/CodePageText.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "project/ProjectPaths.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pages that never read the sources they name: what the fuzzer reaches is the project reader, not files
// elsewhere on the machine.
class BlankPage : public IPage {
public:
    bool Modified() const override { return m_modified; }
    void SetModified(bool modified) override { m_modified = modified; }
    bool IsEmpty() const override { return true; }
    bool LoadFile(const std::string&, std::string*) override { return true; }
    bool EncodedText(std::string& bytes, std::string*) const override
    {
        bytes.clear();
        return true;
    }
    void TakeTextOf(const IPage&) override {}
    int CaretLine() const override { return 1; }
    int CaretColumn() const override { return 1; }
    void SetCaretLineColumn(int, int) override {}
    void ShareDocumentOf(IPage&) override {}
    void UseOwnDocumentCopy() override {}

private:
    bool m_modified = false;
};

class ListWindow : public IPageWindow {
public:
    IPage* NewPage(TCustomSource*, IPage* handedOver) override
    {
        if (handedOver)
            return handedOver;
        m_pages.push_back(std::make_unique<BlankPage>());
        return m_pages.back().get();
    }
    int AddTab(TCustomSource* entry, int) override
    {
        m_tabs.push_back(entry);
        return static_cast<int>(m_tabs.size()) - 1;
    }
    void ShowEntry(TCustomSource* entry) override { m_shown = entry; }
    TCustomSource* ShownEntry() const override { return m_shown; }
    int PageCount() const override { return static_cast<int>(m_tabs.size()); }
    void FreePage(TCustomSource* entry) override
    {
        ReleasePage(entry);
        entry->PageFreed();
    }
    void ReleasePage(TCustomSource* entry) override
    {
        std::erase(m_tabs, entry);
        if (m_shown == entry)
            m_shown = m_tabs.empty() ? nullptr : m_tabs.front();
    }
    void UpdateCaption() override {}
    void EntryRenamed(TCustomSource*) override {}
    bool IsActiveWindow() const override { return true; }
    void Activate() override {}
    void CloseWindow() override {}

private:
    std::vector<std::unique_ptr<BlankPage>> m_pages;
    std::vector<TCustomSource*> m_tabs;
    TCustomSource* m_shown = nullptr;
};

class ListWindows : public IPageWindowFactory {
public:
    IPageWindow* NewWindow(bool, bool) override
    {
        m_windows.push_back(std::make_unique<ListWindow>());
        return m_windows.back().get();
    }

private:
    std::vector<std::unique_ptr<ListWindow>> m_windows;
};

std::string ScratchProject()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-project/";
    fsys::CreateDirectories(dir);
    return dir + "demo.fpr";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = ScratchProject();
    static ListWindows* windows = [] {
        // A store whose file cannot be written, so that fuzzing never leaves settings behind.
        IniConfig = new TIniConfig("/proc/velmo-fuzz/none/velmo.ini");
        return new ListWindows;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    PageWindows = windows;
    {
        TProjectManager manager;
        try {
            manager.OpenProject(file);
        } catch (const EFileError&) {
        }
    }

    const std::string project = "/work/p/demo.fpr";
    for (const std::string& path : projpath::ReadSources(text, project)) {
        const std::string written = projpath::RelativeSource(project, path);
        if (projpath::ResolveSource("/work/p/", written) != projpath::Normalize(path))
            std::abort();
    }
    for (TextCodePage page : {TextCodePage::Oem, TextCodePage::Ansi}) {
        std::string back;
        if (!codepage::EncodeFromUtf8(codepage::DecodeToUtf8(text, page), page, back) || back != text)
            std::abort();
    }
    return 0;
}
