#pragma once
// What the options dialog may change outside the configuration store, as the window that opens it offers it.
#include "config/SettingEncodings.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

class TPrintSettings;
class TSynFortranSyn;

// What the options dialog changes outside the configuration store: the main window's highlighter, its
// error-line colours, the Messages tree, the theme, the open editor pages and the print preview. The main
// window implements it; without one (the dialog on its own) the colours go straight to their items.
class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;

    // The program's one Fortran highlighter; none: the dialog reads and writes the highlighter's items itself.
    virtual TSynFortranSyn* FortranHighlighter() { return nullptr; }
    // The error-line colours the pages draw marked lines in (none as a colour: the built-in one). Nothing,
    // or false from the setter: the host keeps none, and the dialog uses Item::HighlightErrorLine.
    virtual std::optional<TAttributeSpec> ErrorLineAttributes() { return std::nullopt; }
    virtual bool SetErrorLineAttributes(const TAttributeSpec& spec) { return false; }

    // The Messages tree's auto-expand option. Nothing: the dialog shows Item::AutoExpandMessages. The setter sets the tree's
    // option at once; false: the host does not store it, and the dialog writes the item itself.
    virtual std::optional<bool> AutoExpandMessages() { return std::nullopt; }
    virtual bool SetAutoExpandMessages(bool on) { return false; }

    virtual QStringList ThemeNames() { return {"Default", "Aluminum", "Office2003", "OfficeXP", "Stripes"}; }
    virtual QString CurrentTheme() { return "Default"; }
    virtual void SetTheme(const QString& name) {}

    // The main window's printer settings; none: the dialog reads and writes the print items itself.
    virtual TPrintSettings* PrintSettings() { return nullptr; }
    // The paper the margins must fit on, in millimetres (the printer's; A4 when it has none).
    virtual QSizeF PaperSize();

    // The most lines the Output and Console Emulator panels keep (0: all), from now on.
    virtual void SetPanelLineLimit(int lines) {}
    // ApplyEditorSettings for every page of every project.
    virtual void ApplyEditorSettingsToAll() {}
    // Recomputes and repaints the print preview's pages when it is open.
    virtual void RefreshPrintPreview() {}
};
