// The dialog that asks for a desktop's name.
#include "project/qt/FrmDesktop.h"

#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "lang/StringTable.h"
#include "project/qt/DesktopManager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ReportError(const std::string& error) { ShowMessageBox(Q(error), msg::Error, msg::Bit(msg::OK)); }

bool AskYesNo(const QString& text)
{
    return ShowMessageBox(text, msg::Confirmation, msg::YesNo) == msg::mrYes;
}

}  // namespace

// ---- TfrmDesktop ----

TfrmDesktop::TfrmDesktop(TDesktopManager& desktops, bool editable, QWidget* parent)
    : TfrmDialogBase(parent), m_desktops(desktops)
{
    setObjectName("frmDesktop");
    auto* layout = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    cbxDesktop = new QComboBox(this);
    cbxDesktop->setObjectName("cbxDesktop");
    cbxDesktop->setEditable(editable);
    cbxDesktop->setInsertPolicy(QComboBox::NoInsert);
    cbxDesktop->setMinimumContentsLength(24);
    for (int i = 0; i < desktops.DesktopCount(); ++i)
        cbxDesktop->addItem(Q(desktops.DesktopName(i)));
    lblMessage->setBuddy(cbxDesktop);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnOK->setObjectName("btnOK");
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName("btnCancel");
    btnOK->setDefault(true);
    btnOK->setEnabled(false);
    layout->addWidget(lblMessage);
    layout->addWidget(cbxDesktop);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbxDesktop, &QComboBox::currentTextChanged, this, [this] { UpdateOK(); });
    setTabOrder(cbxDesktop, btnOK);
    setTabOrder(btnOK, btnCancel);
}

std::string TfrmDesktop::DesktopName() const { return cbxDesktop->currentText().toStdString(); }

void TfrmDesktop::UpdateOK() { btnOK->setEnabled(!cbxDesktop->currentText().isEmpty()); }

// ---- TfrmDesktopSave ----

TfrmDesktopSave::TfrmDesktopSave(TDesktopManager& desktops, QWidget* parent) : TfrmDesktop(desktops, true, parent)
{
    setWindowTitle("Save desktop");
    lblMessage->setText("Save current desktop as:");
    cbxDesktop->setCurrentText(Q(desktops.CurrentDesktopName()));
    UpdateOK();
}

void TfrmDesktopSave::UpdateOK() { btnOK->setEnabled(!cbxDesktop->currentText().isEmpty()); }

void TfrmDesktopSave::accept()
{
    const std::string name = DesktopName();
    if (!IsValidDesktopName(name)) {
        ReportError("\"" + name + "\" cannot be the name of a desktop: it names its file, so it may hold no \"/\" "
                    "and may not be \".\" or \"..\".");
        return;
    }
    if (m_desktops.IndexOf(name) >= 0) {
        bool show = true;
        const QString text = Q(FormatText(StringTable[strDesktopExists], {name}));
        if (ShowMessageDialog(text, msg::Confirmation, msg::YesNo, 0, show) != msg::mrYes)
            return;
    }
    TfrmDesktop::accept();
}

// ---- TfrmDesktopSet ----

TfrmDesktopSet::TfrmDesktopSet(TDesktopManager& desktops, const QString& caption, const QString& label, QWidget* parent)
    : TfrmDesktop(desktops, false, parent)
{
    setWindowTitle(caption);
    lblMessage->setText(label);
    const int current = desktops.IndexOf(desktops.CurrentDesktopName());
    if (current >= 0)
        cbxDesktop->setCurrentIndex(current);
    UpdateOK();
}

void TfrmDesktopSet::UpdateOK() { btnOK->setEnabled(cbxDesktop->count() > 0 && cbxDesktop->currentIndex() >= 0); }

TfrmDesktopSetRunning::TfrmDesktopSetRunning(TDesktopManager& desktops, QWidget* parent)
    : TfrmDesktopSet(desktops, "Select running desktop", "Running desktop:", parent)
{
    const int running = desktops.IndexOf(desktops.RunningDesktopName());
    if (running >= 0)
        cbxDesktop->setCurrentIndex(running);
}

// ---- commands ----

namespace {

// Asks which desktop, then a name for the result (that desktop's name with suffix proposed), and makes the
// change; false when either dialog is cancelled or the change fails (its error is shown).
bool ChooseAndName(QWidget* parent, TDesktopManager& desktops, const char* title, const char* which,
                   const char* nameLabel, const char* suffix,
                   const std::function<bool(const std::string&, const std::string&, std::string*)>& change)
{
    TfrmDesktopSet from(desktops, title, which, parent);
    if (from.exec() != QDialog::Accepted)
        return false;
    TfrmDesktop to(desktops, true, parent);
    to.setWindowTitle(title);
    to.lblMessage->setText(nameLabel);
    to.cbxDesktop->setCurrentText(Q(from.DesktopName()) + suffix);
    if (to.exec() != QDialog::Accepted)
        return false;
    std::string error;
    if (!change(from.DesktopName(), to.DesktopName(), &error)) {
        ReportError(error);
        return false;
    }
    return true;
}

}  // namespace

namespace desktopcmd {

bool SaveCurrent(QWidget* parent, TDesktopManager& desktops)
{
    TfrmDesktopSave dialog(desktops, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    std::string error;
    if (!desktops.SaveDesktop(dialog.DesktopName(), &error)) {
        ReportError(error);
        return false;
    }
    return true;
}

bool SetRunning(QWidget* parent, TDesktopManager& desktops)
{
    TfrmDesktopSetRunning dialog(desktops, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    desktops.SetModeDesktop(TDesktopManager::Running, dialog.DesktopName());
    if (IniConfig)
        IniConfig->WriteValue(Item::RunningDesktop, SettingValue(desktops.RunningDesktopName()));
    return true;
}

bool Copy(QWidget* parent, TDesktopManager& desktops)
{
    return ChooseAndName(parent, desktops, "Copy desktop", "Desktop to copy:", "Name of the copy:", " 2",
                         [&](const std::string& from, const std::string& to, std::string* error) {
                             return desktops.CopyDesktop(from, to, error);
                         });
}

bool Remove(QWidget* parent, TDesktopManager& desktops)
{
    TfrmDesktopSet which(desktops, "Remove desktop", "Desktop to remove:", parent);
    if (which.exec() != QDialog::Accepted)
        return false;
    const std::string name = which.DesktopName();
    if (!AskYesNo(Q("Remove the desktop \"" + name + "\" and delete its file?")))
        return false;
    std::string error;
    if (!desktops.RemoveDesktop(name, &error)) {
        ReportError(error);
        return false;
    }
    return true;
}

bool Rename(QWidget* parent, TDesktopManager& desktops)
{
    return ChooseAndName(parent, desktops, "Rename desktop", "Desktop to rename:", "New name:", "",
                         [&](const std::string& from, const std::string& to, std::string* error) {
                             return desktops.RenameDesktop(from, to, error);
                         });
}

bool ResetToDefaults(QWidget*, TDesktopManager& desktops)
{
    desktops.ResetToDefaults();
    return true;
}

}  // namespace desktopcmd
