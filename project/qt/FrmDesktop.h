#pragma once
// The dialog that asks for a desktop's name.
#include "app/qt/FormBase.h"

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class TDesktopManager;

// A small dialog that asks for a desktop name: a label, a box listing the named desktops, OK and Cancel.
class TfrmDesktop : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmDesktop(TDesktopManager& desktops, bool editable, QWidget* parent = nullptr);

    std::string DesktopName() const;

    QLabel* lblMessage;
    QComboBox* cbxDesktop;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    virtual void UpdateOK();
    TDesktopManager& m_desktops;
};

// Asks for the name to save the current desktop under; an existing name is only taken after the replace
// question.
class TfrmDesktopSave : public TfrmDesktop {
    Q_OBJECT
public:
    explicit TfrmDesktopSave(TDesktopManager& desktops, QWidget* parent = nullptr);
    void accept() override;

protected:
    void UpdateOK() override;
};

// Chooses one of the named desktops.
class TfrmDesktopSet : public TfrmDesktop {
    Q_OBJECT
public:
    TfrmDesktopSet(TDesktopManager& desktops, const QString& caption, const QString& label, QWidget* parent = nullptr);

protected:
    void UpdateOK() override;
};

// Chooses the desktop used while the user's program runs.
class TfrmDesktopSetRunning : public TfrmDesktopSet {
    Q_OBJECT
public:
    explicit TfrmDesktopSetRunning(TDesktopManager& desktops, QWidget* parent = nullptr);
};

// The desktop commands, each with its dialog and questions; errors are reported in a message box. They
// return whether something changed.
namespace desktopcmd {
bool SaveCurrent(QWidget* parent, TDesktopManager& desktops);
// Chooses the running desktop; it is used from then on and kept as item 1.
bool SetRunning(QWidget* parent, TDesktopManager& desktops);
bool Copy(QWidget* parent, TDesktopManager& desktops);
bool Remove(QWidget* parent, TDesktopManager& desktops);
bool Rename(QWidget* parent, TDesktopManager& desktops);
bool ResetToDefaults(QWidget* parent, TDesktopManager& desktops);
}  // namespace desktopcmd
