#include "ui/qt/MainWindow.h"

#include "app/ShellUtils.h"
#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

TfrmMain* frmMain = nullptr;

namespace {
const char* const FileProperty = "velmoFile";
}

TfrmMain::TfrmMain(QWidget* parent) : TfrmBase(parent), m_mdi(new QMdiArea(this))
{
    setObjectName("frmMain");
    setWindowTitle(starttext::ApplicationTitle);
    setCentralWidget(m_mdi);
    resize(900, 650);
}

int TfrmMain::OpenFiles(const QStringList& files)
{
    int opened = 0;
    for (const QString& file : files) {
        // Only regular files: a pipe or a device would never end reading.
        if (QFileInfo(file).isFile() && OpenFile(file))
            ++opened;
    }
    return opened;
}

QMdiSubWindow* TfrmMain::FindFile(const QString& file) const
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        const QString shown = sub->property(FileProperty).toString();
        if (!shown.isEmpty() && SameFile(shown.toStdString(), file.toStdString()))
            return sub;
    }
    return nullptr;
}

bool TfrmMain::OpenFile(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (QMdiSubWindow* open = FindFile(path)) {
        m_mdi->setActiveSubWindow(open);
        return true;
    }
    std::string bytes, error;
    if (!fsys::ReadFile(path.toStdString(), bytes, &error)) {
        ShowMessageBox(QString("%1: %2").arg(path, QString::fromStdString(error)), msg::Error, msg::Bit(msg::OK));
        return false;
    }
    AddPage(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), QFileInfo(path).fileName(), path);
    return true;
}

void TfrmMain::NewSource() { AddPage(QString(), QString("Untitled%1.f").arg(++m_newCount), QString()); }

void TfrmMain::AddPage(const QString& text, const QString& title, const QString& file)
{
    auto* page = new QPlainTextEdit;
    page->setPlainText(text);
    page->setLineWrapMode(QPlainTextEdit::NoWrap);
    page->setProperty(FileProperty, file);
    QMdiSubWindow* sub = m_mdi->addSubWindow(page);
    sub->setProperty(FileProperty, file);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(title);
    sub->show();
    m_mdi->setActiveSubWindow(sub);
}

void TfrmMain::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

QList<QPlainTextEdit*> TfrmMain::Pages() const
{
    QList<QPlainTextEdit*> pages;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* page = qobject_cast<QPlainTextEdit*>(sub->widget()))
            pages.push_back(page);
    return pages;
}

QString TfrmMain::PageFile(const QPlainTextEdit* page) { return page->property(FileProperty).toString(); }
