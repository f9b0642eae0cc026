// A desktop: the stored layout of the main window's toolbars and panels under a name.
#include "project/Desktop.h"

#include "config/Config.h"
#include "config/ConfigTable.h"
#include "config/IniTextForm.h"
#include "config/Items.h"
#include "platform/FileSystem.h"

#include <cstdio>

bool IsValidDesktopName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string DesktopFileName(const std::string& folder, const std::string& name)
{
    return fsys::IncludeTrailingSeparator(folder) + name + DesktopExtension;
}

void TDesktop::AssignTo(TDesktop& destination) const
{
    for (int item = FirstDesktopItem; item <= LastDesktopItem; ++item)
        destination.WriteItem(item, ReadItem(item));
}

// ---- built-in desktops ----

SettingValue TDesktopNormalDefault::ReadItem(int item) const { return m_store.ReadValue(item); }

void TDesktopNormalDefault::WriteItem(int item, const SettingValue& value) { m_store.WriteValue(item, value); }

SettingValue TDesktopRunningDefault::ReadItem(int item) const
{
    switch (item) {
    case Item::FilesWindow:
    case Item::MessagesWindow:
    case Item::OutputWindow:
        return SettingValue("0");
    case Item::ConsoleEmulatorWindow:
        if (m_store.ReadValue(Item::MinimizeOnRun).AsBool()) {
            const TScreen screen = m_screen ? m_screen() : TScreen{};
            char text[96];
            std::snprintf(text, sizeof text, "1,,,,,%d,%d,%d,%d", (screen.DesktopWidth - 600) / 2,
                          (screen.ScreenHeight - 400) / 2, 600, 400);
            return SettingValue(text);
        }
        return SettingValue("1,ConsoleEmulatorDock,ConsoleEmulatorDock");
    default:
        return m_normal().ReadItem(item);
    }
}

SettingValue TDesktopNormalDefaultSettings::ReadItem(int item) const { return TDefaultConfig().ReadValue(item); }

// ---- named desktops ----

TDesktopNormal::TDesktopNormal(std::string name, const std::string& folder, TDefaultConfig& store)
    : TDesktop(std::move(name)), m_file(DesktopFileName(folder, m_name)), m_store(store)
{
    // Read in pieces with a cap: a huge file must not fill the memory; it then counts as empty and is
    // replaced only when the user saves this desktop.
    std::string bytes, error;
    bool missing = false, tooLarge = false;
    const bool read = fsys::ReadFilePieces(
        m_file.FileName(),
        [&](const char* data, size_t size) {
            if (tooLarge || bytes.size() + size > MaxFileSize) {
                tooLarge = true;
                return;
            }
            bytes.append(data, size);
        },
        &error, &missing, [&](size_t size) { tooLarge = size > MaxFileSize; });
    if (!read)
        m_loadProblem = missing ? std::string() : error;
    else if (tooLarge)
        m_loadProblem = "the file is larger than a desktop file can be";
    else
        m_file.Parse(bytes);
}

SettingValue TDesktopNormal::ReadItem(int item) const
{
    const ConfigItem& row = ItemRow(item);
    const SettingValue current = m_store.ReadValue(item);
    const std::string* text = m_file.Find(row.Section, row.Key);
    if (!text)
        return current;
    if (row.Kind == ConfigKind::Boolean)
        return SettingValue(initext::ParseBool(*text).value_or(current.AsBool()));
    return SettingValue(*text);
}

void TDesktopNormal::WriteItem(int item, const SettingValue& value) { WriteItemTo(m_file, item, value); }

bool TDesktopNormal::Save(std::string* error)
{
    if (!m_file.Save(error))
        return false;
    m_loadProblem.clear();
    return true;
}

void TDesktopNormal::Rename(std::string name, const std::string& folder)
{
    m_name = std::move(name);
    m_file.SetFileName(DesktopFileName(folder, m_name));
}
