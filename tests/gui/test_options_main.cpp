// The options dialog opened from the main window: the page of the command, the active page's text as the
// font sample, and OK's effect on every open page, the highlighter and the stored settings.
#include "tests/support/WindowTests.h"
#include "config/Config.h"
#include "config/Items.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/StreakSynEdit.h"
#include "options/qt/ColorControls.h"
#include "options/qt/FrmOptions.h"
#include "ui/commands/qt/MainOptionsHost.h"
#include "printing/qt/PrintCommands.h"
#include "platform/FileSystem.h"
#include "ui/frame/qt/FrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>


class TestOptionsMain : public QObject {
    Q_OBJECT
    std::string dir;

private Q_SLOTS:
    void init()
    {
        dir = StartMainWindow("options-main");
    }
    void cleanup() { EndMainWindow(); }

    void fontSampleIsTheSelectionWithinALineElseTheCaretLine()
    {
        TStreakSynEdit page;
        page.setText("      PROGRAM DEMO  \n      END\n");
        page.setSelection(0, 6, 0, 13);
        QCOMPARE(FontSampleText(page), QString("PROGRAM"));
        page.setSelection(0, 6, 1, 4);  // across lines: the caret's line
        QCOMPARE(FontSampleText(page), QString("END"));
        page.setCursorPosition(0, 2);
        QCOMPARE(FontSampleText(page), QString("PROGRAM DEMO"));
    }

    void okAppliesTheEditorSettingsToEveryPage()
    {
        fsys::WriteFileAtomically(dir + "a.f", "      PROGRAM A\n      END\n");
        fsys::WriteFileAtomically(dir + "b.f", "      PROGRAM B\n      END\n");
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "a.f")));
        QVERIFY(frmMain->OpenFile(QString::fromStdString(dir + "b.f")));
        QCOMPARE(frmMain->Pages().size(), 2);
        TStreakSynEdit* active = frmMain->ActiveEditorControl();
        QVERIFY(active);
        active->setSelection(0, 6, 0, 13);
        bool shown = false;
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmOptions*>(w);
            QVERIFY(dlg);
            shown = true;
            QCOMPARE(dlg->pgcOptions->currentIndex(), int(TfrmOptions::pgEditor));
            QCOMPARE(dlg->lblFontDisplay->text(), QString("PROGRAM"));
            dlg->cbxTabStops->setCurrentText("3");
            dlg->chkAutoExpandMessages->setChecked(false);
            dlg->cbxMarginUnits->setCurrentIndex(muMillimetres);
            dlg->edtMargins[0]->setText("30");
            dlg->lstElements->setCurrentRow(2);  // Keyword
            QTest::mouseClick(dlg->grdColors, Qt::LeftButton, {}, dlg->grdColors->rect().topLeft() + QPoint(2, 2));
            dlg->btnOK->click();
        });
        ShowOptionsDialog(*frmMain, TfrmOptions::pgEditor);
        QVERIFY(shown);
        QCOMPARE(IniConfig->ValueInt(Item::TabStops), 3);
        QVERIFY(!IniConfig->ValueBool(Item::AutoExpandMessages));
        for (TStreakSynEdit* page : frmMain->Pages())
            QCOMPARE(page->tabWidth(), 3);
        QCOMPARE(frmMain->FortranHighlighter()->KeyAttri.Foreground(), TColor(0));  // black, the first cell
        QCOMPARE(frmMain->Printing().SynEditPrint1.Settings.Margins.Left, 30.0);
        // The colours and the printer's settings reach the INI file with the window's settings.
        frmMain->SaveSettings();
        TAttributeSpec stored;
        TextToAttribute(stored, IniConfig->ValueString(Item::HighlightKey));
        QCOMPARE(stored.Foreground, TColor(0));
        QCOMPARE(IniConfig->ValueFloat(Item::PrintLeftMargin), 30.0);
    }
};

QTEST_MAIN(TestOptionsMain)
#include "test_options_main.moc"
