#pragma once
// A desktop: the stored layout of the main window's toolbars and panels under a name.
#include "config/IniFile.h"
#include "config/Items.h"
#include "config/SettingValue.h"

#include <functional>
#include <string>

class TDefaultConfig;

// The desktop items: the main window text, the dock states of the toolbars and panels, the Console
// Emulator's restore dock and the status bar, section "Desktop".
constexpr int FirstDesktopItem = Item::MainWindow;
constexpr int LastDesktopItem = Item::Statusbar;
// The desktop box's entry for the built-in desktop.
inline constexpr char DesktopNone[] = "None";
// Desktop files carry the extension ".dsk" and lie in the folder of the INI file.
inline constexpr char DesktopExtension[] = ".dsk";

// A desktop name becomes a file name: no path separators, no NUL, not "." or "..", not empty.
bool IsValidDesktopName(const std::string& name);

// One arrangement of the main window, read and written item by item.
class TDesktop {
public:
    explicit TDesktop(std::string name = {}) : m_name(std::move(name)) {}
    virtual ~TDesktop() = default;

    // Copies every desktop item, in ascending order, into the destination.
    virtual void AssignTo(TDesktop& destination) const;
    void Assign(const TDesktop& source) { source.AssignTo(*this); }
    virtual SettingValue ReadItem(int item) const = 0;
    virtual void WriteItem(int item, const SettingValue& value) = 0;
    virtual bool IsDefault() const { return false; }
    // Writes the desktop to its file; false with the reason when it cannot be written.
    virtual bool Save(std::string* error = nullptr) { return true; }

    const std::string& DesktopName() const { return m_name; }

protected:
    std::string m_name;
};

// The built-in desktops.
class TDesktopDefault : public TDesktop {
public:
    bool IsDefault() const override { return true; }
};

// The normal layout kept in the INI file.
class TDesktopNormalDefault : public TDesktopDefault {
public:
    explicit TDesktopNormalDefault(TDefaultConfig& store) : m_store(store) {}
    SettingValue ReadItem(int item) const override;
    void WriteItem(int item, const SettingValue& value) override;

private:
    TDefaultConfig& m_store;
};

// The layout while the user's program runs: the Files, Messages and Output panels hidden, the Console
// Emulator docked in the client area (or floating, centred at 600 x 400, with "Minimize on run"); all else
// as the normal desktop has it.
class TDesktopRunningDefault : public TDesktopDefault {
public:
    struct TScreen {
        int DesktopWidth = 0;  // the work area
        int ScreenHeight = 0;
    };
    TDesktopRunningDefault(TDefaultConfig& store, std::function<const TDesktop&()> normal,
                           std::function<TScreen()> screen)
        : m_store(store), m_normal(std::move(normal)), m_screen(std::move(screen))
    {
    }
    SettingValue ReadItem(int item) const override;
    void WriteItem(int, const SettingValue&) override {}

private:
    TDefaultConfig& m_store;
    std::function<const TDesktop&()> m_normal;
    std::function<TScreen()> m_screen;
};

// A named desktop: its ".dsk" file, read once when created and held in memory. A key that the file lacks
// reads as the store's current value of the item. A file that cannot be read (a folder, a pipe, too large,
// unreadable) counts as empty and stays untouched until the desktop is saved.
class TDesktopNormal : public TDesktop {
public:
    TDesktopNormal(std::string name, const std::string& folder, TDefaultConfig& store);
    SettingValue ReadItem(int item) const override;
    void WriteItem(int item, const SettingValue& value) override;
    bool Save(std::string* error = nullptr) override;

    const std::string& FileName() const { return m_file.FileName(); }
    // Renames the desktop and the file it saves to (the file on disk is not touched).
    void Rename(std::string name, const std::string& folder);
    // What went wrong reading the file; empty when it was read or did not exist.
    const std::string& LoadProblem() const { return m_loadProblem; }

    static constexpr size_t MaxFileSize = 1 << 20;  // desktop files are a few hundred bytes

private:
    TIniFile m_file;
    TDefaultConfig& m_store;
    std::string m_loadProblem;
};

// The table defaults of the desktop items, for resetting a desktop.
class TDesktopNormalDefaultSettings : public TDesktop {
public:
    SettingValue ReadItem(int item) const override;
    void WriteItem(int, const SettingValue&) override {}
};

// The desktop file of a name in a folder.
std::string DesktopFileName(const std::string& folder, const std::string& name);
