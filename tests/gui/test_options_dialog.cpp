// The options dialog on a real store: what it shows, what Apply stores and where, and the controls'
// own rules (number boxes, the Color page, the header and footer edits).
#include "app/qt/MessageBoxes.h"
#include "tests/support/WindowTests.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/StreakSynEdit.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"
#include "printing/PrintSettings.h"
#include "options/qt/ColorControls.h"
#include "options/qt/FrmOptions.h"
#include "options/qt/OptionsHost.h"
#include "platform/FileSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

std::string TestIni()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/velmo-options.ini";
}

class TRecordingHost : public IOptionsHost {
public:
    TSynFortranSyn Highlighter;
    int EditorApplies = 0;
    bool Expand = true;
    QString Theme = "Default";
    TSynFortranSyn* FortranHighlighter() override { return &Highlighter; }
    std::optional<bool> AutoExpandMessages() override { return Expand; }
    bool SetAutoExpandMessages(bool on) override
    {
        Expand = on;
        return true;
    }
    QString CurrentTheme() override { return Theme; }
    void SetTheme(const QString& name) override { Theme = name; }
    void ApplyEditorSettingsToAll() override { ++EditorApplies; }
    int LineLimit = -1;
    void SetPanelLineLimit(int lines) override { LineLimit = lines; }
};

// The settings part of a project file, as the project model keeps it.
class TFakeProject : public IConfigProject {
public:
    TIniFile File;
    bool Modified = false;
    TIniFile& SettingsFile() override { return File; }
    void SettingsModified() override { Modified = true; }
};

// Answers every message box with its first button and keeps its text.
struct TBoxRecorder {
    QStringList Texts;
    TBoxRecorder()
    {
        MessageBoxAnswerer = [this](QMessageBox& box) {
            Texts << box.text();
            return int(msg::mrOK);
        };
    }
    ~TBoxRecorder() { MessageBoxAnswerer = nullptr; }
};

void Leave(QComboBox* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box->lineEdit(), &out);
}

}  // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TIniConfig> config;
    std::unique_ptr<TRecordingHost> host;

    std::unique_ptr<TfrmOptions> Open(TStreakSynEdit* editor = nullptr)
    {
        return std::make_unique<TfrmOptions>(*config, *host, editor);
    }

private Q_SLOTS:
    void init()
    {
        std::remove(TestIni().c_str());
        config = std::make_unique<TIniConfig>(TestIni());
        host = std::make_unique<TRecordingHost>();
    }
    void cleanup()
    {
        host.reset();
        config.reset();
        ColorPicker = nullptr;
    }

    void showsTheStoredValuesAndApplyIsOffUntilAChange()
    {
        config->WriteValue(Item::NewWindowMaximized, SettingValue(false));
        config->WriteValue(Item::RunWith, SettingValue(int32_t(4)));
        config->WriteValue(Item::ProcessPriority, SettingValue(int32_t(6)));
        config->WriteValue(Item::AdditionalCompilerOptionsParameters, SettingValue("-O2 -Wall"));
        auto dlg = Open();
        QVERIFY(!dlg->chkNewWindowMaximized->isChecked());
        QVERIFY(dlg->rbRunWith[4]->isChecked());
        QCOMPARE(dlg->TrackBar1->value(), 6);
        QCOMPARE(dlg->lblPriority->text(), QString("TimeCritical"));
        QCOMPARE(dlg->lblIdle->text(), QString("Idle"));
        QCOMPARE(dlg->cbxCompilerOptions->currentText(), QString("-O2 -Wall"));
        QCOMPARE(dlg->CurrentElement(), 0);  // "Comment"
        QVERIFY(!dlg->ApplyEnabled());
        QTest::mouseClick(dlg->chkNewWindowMaximized, Qt::LeftButton);
        QVERIFY(dlg->ApplyEnabled());
        dlg->TrackBar1->setValue(3);
        QCOMPARE(dlg->lblPriority->text(), QString("Normal"));
        dlg->rbRunWith[1]->setChecked(true);
        QVERIFY(dlg->Apply());
        QVERIFY(!dlg->ApplyEnabled());
        QVERIFY(config->ValueBool(Item::NewWindowMaximized));
        QCOMPARE(config->ValueInt(Item::ProcessPriority), 3);
        QCOMPARE(config->ValueInt(Item::RunWith), 1);
        QCOMPARE(host->EditorApplies, 1);
    }

    void aFontTheDesktopLacksIsKept()
    {
        config->WriteValue(Item::Font, SettingValue("No Such Font 42"));
        auto dlg = Open();
        QCOMPARE(dlg->cbxFont->currentText(), QString("No Such Font 42"));
        QVERIFY(dlg->Apply());
        QCOMPARE(config->ValueString(Item::Font), std::string("No Such Font 42"));
    }

    void tabWidthComesFromTheActiveEditorAndApplyStoresIt()
    {
        config->WriteValue(Item::TabStops, SettingValue(int32_t(8)));
        TStreakSynEdit editor;
        TEditorOptions options = TEditorOptions::Read(*config);
        options.TabWidth = 3;
        options.SmartTabs = false;
        editor.ApplyOptions(options, nullptr);
        auto dlg = Open(&editor);
        QCOMPARE(dlg->cbxTabStops->currentText(), QString("3"));
        QVERIFY(!dlg->EditorOption(Item::SmartTabs)->isChecked());
        QVERIFY(!dlg->EditorOption(Item::SyntaxHighlight)->isChecked());  // the page has no highlighter
        QVERIFY(dlg->Apply());
        QCOMPARE(config->ValueInt(Item::TabStops), 3);
        QVERIFY(!config->ValueBool(Item::SmartTabs));
        QCOMPARE(host->EditorApplies, 1);
        // Without an active editor the item is shown.
        QCOMPARE(Open()->cbxTabStops->currentText(), QString("3"));
    }

    void projectItemsGoToTheProjectFileAndWithSetAsDefaultAlsoToTheIni()
    {
        TFakeProject project;
        config->ActiveProject = &project;
        const bool stored = config->ValueBool(Item::DebugInformation);
        {
            auto dlg = Open();
            dlg->chkDebugInformation->setChecked(!stored);
            QVERIFY(dlg->Apply());
        }
        QVERIFY(project.Modified);
        QCOMPARE(config->ValueBool(Item::DebugInformation), !stored);  // read through the project
        config->ActiveProject = nullptr;
        QCOMPARE(config->ValueBool(Item::DebugInformation), stored);  // the INI kept its value
        config->ActiveProject = &project;
        {
            auto dlg = Open();
            QCOMPARE(dlg->chkDebugInformation->isChecked(), !stored);
            dlg->chkFreeSourceFormat->setChecked(true);
            dlg->CheckBox5->setChecked(true);
            QVERIFY(dlg->Apply());
        }
        QVERIFY(!config->SetAsDefault);
        config->ActiveProject = nullptr;
        QCOMPARE(config->ValueBool(Item::DebugInformation), !stored);
        QVERIFY(config->ValueBool(Item::FreeSourceFormat));
    }

    void aTypedValueJoinsTheTopOfItsHistory()
    {
        config->WriteStored(Item::HistoryTabStops, StringList{"8", "4", "2"});
        auto dlg = Open();
        QCOMPARE(dlg->cbxTabStops->count(), 3);
        dlg->cbxTabStops->setCurrentText("4");
        QVERIFY(dlg->Apply());
        QCOMPARE(dlg->cbxTabStops->itemText(0), QString("4"));
        StringList list;
        config->ReadStored(Item::HistoryTabStops, list);
        QCOMPARE(list, (StringList{"4", "8", "2"}));
        QVERIFY(config->Flush());
        std::string text;
        QVERIFY(fsys::ReadFile(TestIni(), text));
        const size_t section = text.find("[Changes]");
        QVERIFY(section != std::string::npos);
        QVERIFY(text.find("Tab stops", section) != std::string::npos);
    }

    void numberBoxesTakeDigitsOnlyAndAnEmptyOneIsRefilled()
    {
        config->WriteValue(Item::UndoLimit, SettingValue(int32_t(512)));
        auto dlg = Open();
        QCOMPARE(dlg->cbxUndoLimit->currentText(), QString("512"));
        dlg->cbxUndoLimit->lineEdit()->clear();
        QTest::keyClicks(dlg->cbxUndoLimit->lineEdit(), "7x-8 .9");
        QCOMPARE(dlg->cbxUndoLimit->currentText(), QString("789"));
        dlg->cbxUndoLimit->lineEdit()->clear();
        Leave(dlg->cbxUndoLimit);
        QCOMPARE(dlg->cbxUndoLimit->currentText(), QString("512"));
        dlg->cbxVLine->lineEdit()->clear();
        QTest::keyClicks(dlg->cbxVLine->lineEdit(), "6,72;80");
        QCOMPARE(dlg->cbxVLine->currentText(), QString("6,7280"));
        dlg->edtMargins[0]->clear();
        const QString separator = QLocale().decimalPoint();
        QTest::keyClicks(dlg->edtMargins[0], "2" + separator + "5mm");
        QCOMPARE(dlg->edtMargins[0]->text(), "2" + separator + "5");
    }

    void aValueThatDoesNotFitIsRefusedAndNothingIsStored()
    {
        TBoxRecorder boxes;
        const bool maximized = config->ValueBool(Item::NewWindowMaximized);
        const int32_t tabs = config->ValueInt(Item::TabStops);
        struct Row {
            QComboBox* TfrmOptions::*box;
            const char* text;
            const char* field;
        };
        const Row rows[] = {{&TfrmOptions::cbxUndoLimit, "99999999999", "Undo limit"},
                            {&TfrmOptions::cbxGutterWidth, "-5", "Gutter width"},
                            {&TfrmOptions::cbxSize, "", "Size"},
                            {&TfrmOptions::cbxMaxLineWidth, "12abc", "Max line width"}};
        for (const Row& row : rows) {
            auto dlg = Open();
            dlg->chkNewWindowMaximized->setChecked(!maximized);
            dlg->cbxTabStops->setCurrentText("5");
            ((*dlg).*(row.box))->setCurrentText(row.text);  // as pasted
            boxes.Texts.clear();
            QVERIFY(!dlg->Apply());
            QCOMPARE(boxes.Texts.size(), 1);
            QVERIFY2(boxes.Texts[0].contains(row.field), qPrintable(boxes.Texts[0]));
            QCOMPARE(config->ValueBool(Item::NewWindowMaximized), maximized);
            QCOMPARE(config->ValueInt(Item::TabStops), tabs);
            QVERIFY(!config->SetAsDefault);
        }
        // Margins: not a number, or more than an A4 page holds.
        const double left = config->ValueFloat(Item::PrintLeftMargin);
        const struct {
            int field;
            const char* text;
            const char* name;
        } margins[] = {{0, "300", "Left"}, {4, "200", "Gutter"}, {3, "1e5", "Bottom"}, {7, "abc", "Internal margin"}};
        for (const auto& row : margins) {
            auto dlg = Open();
            dlg->chkNewWindowMaximized->setChecked(!maximized);
            dlg->edtMargins[row.field]->setText(row.text);
            boxes.Texts.clear();
            QVERIFY(!dlg->Apply());
            QCOMPARE(boxes.Texts.size(), 1);
            QVERIFY2(boxes.Texts[0].startsWith(QString("\"%1\"").arg(row.name)), qPrintable(boxes.Texts[0]));
            QCOMPARE(config->ValueBool(Item::NewWindowMaximized), maximized);
            QCOMPARE(config->ValueFloat(Item::PrintLeftMargin), left);
        }
        // Margins that fill the A4 page exactly leave no room for text; a little less does.
        const struct {
            const char* left;
            const char* right;
            const char* top;
            const char* bottom;
            bool accepted;
        } room[] = {{"105", "105", "20", "20", false}, {"30", "30", "150", "147", false},
                    {"104", "105", "20", "20", true}, {"30", "30", "150", "146", true}};
        for (const auto& row : room) {
            auto dlg = Open();
            dlg->cbxMarginUnits->setCurrentIndex(0);
            dlg->edtMargins[4]->setText("0");  // no gutter
            for (auto [field, text] : {std::pair{0, row.left}, {1, row.right}, {2, row.top}, {3, row.bottom}})
                dlg->edtMargins[field]->setText(text);
            boxes.Texts.clear();
            QCOMPARE(dlg->Apply(), row.accepted);
            QCOMPARE(boxes.Texts.size(), row.accepted ? 0 : 1);
            if (!row.accepted)
                QVERIFY2(boxes.Texts[0].contains("no room for text"), qPrintable(boxes.Texts[0]));
        }
    }

    void buildSettingsHaveTheirControls()
    {
        TBoxRecorder boxes;
        config->WriteValue(Item::BuildWorkers, SettingValue(int32_t(3)));
        config->WriteValue(Item::IncrementalBuilds, SettingValue(false));
        {
            auto dlg = Open();
            // Defaults and stored values as shown.
            QCOMPARE(dlg->edtWorkers->text(), QString("3"));
            QVERIFY(!dlg->chkIncremental->isChecked());
            QCOMPARE(dlg->edtPanelLineLimit->text(), QString("100000"));
            QVERIFY(dlg->chkCloseProgress->isChecked());
            QVERIFY(!dlg->ApplyEnabled());
            dlg->edtWorkers->setText("0");
            QVERIFY(dlg->ApplyEnabled());
            dlg->chkIncremental->setChecked(true);
            dlg->chkCloseProgress->setChecked(false);
            dlg->edtPanelLineLimit->setText("500");
            QVERIFY(dlg->Apply());
        }
        QCOMPARE(config->ValueInt(Item::BuildWorkers), 0);
        QVERIFY(config->ValueBool(Item::IncrementalBuilds));
        QVERIFY(!config->ValueBool(Item::CloseProgressWhenDone));
        QCOMPARE(config->ValueInt(Item::PanelLineLimit), 500);
        QCOMPARE(host->LineLimit, 500);  // the panels take it at once
        // Out of range, refused by name with nothing stored.
        for (auto [edit, text, field] : {std::tuple{&TfrmOptions::edtWorkers, "65", "Compile jobs at once"},
                                         {&TfrmOptions::edtPanelLineLimit, "x", "Lines kept"}}) {
            auto dlg = Open();
            dlg->chkIncremental->setChecked(false);
            ((*dlg).*edit)->setText(text);
            boxes.Texts.clear();
            QVERIFY(!dlg->Apply());
            QCOMPARE(boxes.Texts.size(), 1);
            QVERIFY2(boxes.Texts[0].contains(field), qPrintable(boxes.Texts[0]));
            QVERIFY(config->ValueBool(Item::IncrementalBuilds));
        }
    }

    void printSettingsSurviveTheDialogUnchanged()
    {
        TPrintSettings stored;
        stored.Margins.ConvertTo(muCentimetres);
        stored.Margins.Left = 2.25;
        stored.Margins.MirrorMargins = true;
        stored.LineNumbers = false;
        stored.Wrap = false;
        TFontSpec bold = stored.Header.DefaultFont;
        bold.Style = fsBold;
        stored.Header.Add("$TITLE$", bold, 1, hfaLeft);
        stored.Header.Add("Page $PAGENUM$ of $PAGECOUNT$", stored.Header.DefaultFont, 1, hfaCenter);
        stored.Header.Add("third line", stored.Header.DefaultFont, 3, hfaRight);
        stored.Header.FrameTypes = hfBox | hfShadow;
        stored.Footer.Add("$DATE$", stored.Footer.DefaultFont, 1, hfaRight);
        stored.Footer.LineColor = 0x0000FF;
        stored.Save(*config);
        {
            auto dlg = Open();
            QCOMPARE(dlg->cbxMarginUnits->currentIndex(), int(muCentimetres));
            QCOMPARE(dlg->edtMargins[0]->text(), QLocale().toString(2.25));
            QCOMPARE(dlg->Header.Edits[2]->toPlainText(), QString("\n\nthird line"));
            QVERIFY(dlg->Header.Edits[0]->document()->begin().begin().fragment().charFormat().font().bold());
            QVERIFY(dlg->Header.Box->isChecked() && !dlg->Header.Line->isChecked());
            QVERIFY(dlg->Apply());
        }
        TPrintSettings read;
        read.Load(*config);
        QCOMPARE(read.Margins, stored.Margins);
        QCOMPARE(read.LineNumbers, false);
        QCOMPARE(read.Wrap, false);
        QCOMPARE(read.Header.Items.size(), stored.Header.Items.size());
        for (size_t i = 0; i < read.Header.Items.size(); ++i) {
            QCOMPARE(read.Header.Items[i].Text, stored.Header.Items[i].Text);
            QCOMPARE(read.Header.Items[i].LineNumber, stored.Header.Items[i].LineNumber);
            QCOMPARE(read.Header.Items[i].Alignment, stored.Header.Items[i].Alignment);
            QCOMPARE(read.Header.Items[i].Font.Style, stored.Header.Items[i].Font.Style);
            QCOMPARE(read.Header.Items[i].Font.Size(), stored.Header.Items[i].Font.Size());
        }
        QCOMPARE(read.Header.FrameTypes, stored.Header.FrameTypes);
        QCOMPARE(read.Footer.LineColor, TColor(0x0000FF));
        QCOMPARE(read.Footer.Items.at(0).Text, std::string("$DATE$"));
    }

    void theSelectedElementDecidesWhichAttributesCanChange()
    {
        auto dlg = Open();
        struct Row {
            int element;
            bool styles, defaultForeground;
        };
        const Row rows[] = {{0, true, true}, {2, true, true}, {4, false, false}, {6, true, true}, {7, false, true}};
        for (const Row& row : rows) {
            dlg->lstElements->setCurrentRow(row.element);
            QCOMPARE(dlg->CurrentElement(), row.element);
            QCOMPARE(dlg->chkBold->isEnabled(), row.styles);
            QCOMPARE(dlg->chkItalic->isEnabled(), row.styles);
            QCOMPARE(dlg->chkUnderline->isEnabled(), row.styles);
            QCOMPARE(dlg->chkDefaultForeground->isEnabled(), row.defaultForeground);
            QVERIFY(dlg->chkDefaultBackground->isEnabled());
        }
    }

    void colourGridSampleAndApplyReachTheHighlighter()
    {
        auto dlg = Open();
        dlg->resize(700, 600);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // Clicking the sample selects the element under the mouse.
        QTest::mouseClick(dlg->edtSample, Qt::LeftButton, {}, dlg->edtSample->CharacterPosition(1, 8));  // PROGRAM
        QCOMPARE(dlg->CurrentElement(), 2);
        QTest::mouseClick(dlg->edtSample, Qt::LeftButton, {}, dlg->edtSample->CharacterPosition(6, 8));
        QCOMPARE(dlg->CurrentElement(), 7);  // the error line
        QTest::mouseClick(dlg->edtSample, Qt::LeftButton, {}, dlg->edtSample->CharacterPosition(0, 3));
        QCOMPARE(dlg->CurrentElement(), 0);
        // Left button: the chosen panel (FG); right button: the other one.
        const QPoint red = dlg->grdColors->CellRect(9).center();
        const QPoint blue = dlg->grdColors->CellRect(12).center();
        QTest::mouseClick(dlg->grdColors, Qt::LeftButton, {}, red);
        QTest::mouseClick(dlg->grdColors, Qt::RightButton, {}, blue);
        QCOMPARE(dlg->WorkingHighlighter().CommentAttri.Foreground(), TColor(0x0000FF));
        QCOMPARE(dlg->WorkingHighlighter().CommentAttri.Background(), TColor(0xFF0000));
        QVERIFY(dlg->ApplyEnabled());
        QTest::mouseClick(dlg->pnlBG, Qt::LeftButton);
        QVERIFY(dlg->GridSetsBackground());
        QTest::mouseClick(dlg->grdColors, Qt::LeftButton, {}, red);
        QCOMPARE(dlg->WorkingHighlighter().CommentAttri.Background(), TColor(0x0000FF));
        // "Use default for" clears the colour; the colour dialog sets the chosen one.
        dlg->chkDefaultBackground->click();
        QCOMPARE(dlg->WorkingHighlighter().CommentAttri.Background(), clNone);
        ColorPicker = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); };
        QTest::mouseDClick(dlg->pnlFG, Qt::LeftButton);
        QCOMPARE(dlg->WorkingHighlighter().CommentAttri.Foreground(), TColor(0x563412));
        dlg->chkBold->click();
        QVERIFY(dlg->WorkingHighlighter().CommentAttri.Style() & fsBold);
        // Nothing reaches the main window's highlighter before Apply.
        QCOMPARE(host->Highlighter.CommentAttri.Foreground(), clNone);
        QVERIFY(dlg->Apply());
        QCOMPARE(host->Highlighter.CommentAttri.Foreground(), TColor(0x563412));
        QCOMPARE(host->Highlighter.CommentAttri.Background(), clNone);
        QVERIFY(host->Highlighter.CommentAttri.Style() & fsBold);
    }

    void macroIsInsertedAtTheCaretAndSelected()
    {
        auto dlg = Open();
        dlg->Header.Choose[1]->setChecked(true);
        QTextEdit* centre = dlg->Header.Edits[1];
        QCOMPARE(dlg->CurrentRichEdit, centre);
        centre->setPlainText("Page  of");
        QTextCursor cursor = centre->textCursor();
        cursor.setPosition(5);
        centre->setTextCursor(cursor);
        dlg->actMacros[1]->trigger();
        QCOMPARE(centre->toPlainText(), QString("Page $PAGENUM$ of"));
        QCOMPARE(centre->textCursor().selectedText(), QString("$PAGENUM$"));
        QVERIFY(dlg->Header.Edits[0]->toPlainText().isEmpty());
    }

    void othersPageAssociatesAndMakesShortcuts()
    {
        const std::string home = std::getenv("HOME"), data = std::getenv("XDG_DATA_HOME");
        const std::string config = std::getenv("XDG_CONFIG_HOME");
        TVelmoPath paths(*this->config);
        VelmoPath = &paths;
        {
            auto dlg = Open();
            QVERIFY(!dlg->btnDesktopShortcut->isEnabled());  // no desktop folder yet
            QVERIFY(dlg->btnStartMenuShortcut->isEnabled());
        }
        fsys::CreateDirectories(home + "/Desktop");
        auto dlg = Open();
        QVERIFY(dlg->btnDesktopShortcut->isEnabled());
        dlg->btnAssociateFiles->click();
        dlg->btnDesktopShortcut->click();
        dlg->btnStartMenuShortcut->click();
        dlg->btnProgramsGroup->click();
        VelmoPath = nullptr;
        std::string text;
        QVERIFY(fsys::ReadFile(config + "/mimeapps.list", text));
        QVERIFY(text.find("text/x-fortran=velmo3-file.desktop") != std::string::npos);
        QVERIFY(fsys::FileExists(home + "/Desktop/Velmo 3.0.desktop"));
        QVERIFY(fsys::FileExists(data + "/applications/Velmo 3.0.desktop"));
        QVERIFY(fsys::FileExists(data + "/applications/Velmo 3.0/Velmo 3.0.desktop"));
        QVERIFY(fsys::ReadFile(data + "/applications/Velmo 3.0/Velmo 3.0 on the Web.desktop", text));
        QVERIFY(text.find("Type=Link") != std::string::npos);
        QVERIFY(text.find("URL=http") != std::string::npos);
    }

    void lineAttributesSetTheFontOfTheCaretsWholeLine()
    {
        auto dlg = Open();
        QTextEdit* left = dlg->Footer.Edits[0];
        left->setPlainText("first\nsecond line");
        QCOMPARE(dlg->CurrentRichEdit, left);  // a changed edit becomes the current one
        QTextCursor cursor = left->textCursor();
        cursor.setPosition(9);  // inside "second line"
        left->setTextCursor(cursor);
        QString family;  // one the font dialog can show in bold
        for (const QString& f : QFontDatabase::families())
            if (QFontDatabase::styles(f).contains("Bold") && QFontDatabase::styles(f).contains("Regular"))
                family = f;
        if (family.isEmpty())
            QSKIP("no font family with a bold style");
        WhenModal([family](QWidget* w) {
            auto* fonts = qobject_cast<QFontDialog*>(w);
            QVERIFY(fonts);
            fonts->setCurrentFont(QFont(family, 12, QFont::Bold));
            fonts->accept();
        });
        dlg->actLineAttributes->trigger();
        QVERIFY(dlg->Apply());
        TPrintSettings read;
        read.Load(*config);
        QCOMPARE(read.Footer.Items.size(), size_t(2));
        QCOMPARE(read.Footer.Items[0].Text, std::string("first"));
        QVERIFY(!(read.Footer.Items[0].Font.Style & fsBold));
        // A line typed without attributes takes the footer's default font.
        QCOMPARE(read.Footer.Items[0].Font.Name, read.Footer.DefaultFont.Name);
        QCOMPARE(read.Footer.Items[0].Font.Size(), read.Footer.DefaultFont.Size());
        QCOMPARE(read.Footer.Items[1].Text, std::string("second line"));
        QCOMPARE(read.Footer.Items[1].LineNumber, 2);
        QVERIFY(read.Footer.Items[1].Font.Style & fsBold);
    }

    void theShippedLanguageReachesEveryFormerlyMissedControl()
    {
        TParlex language;
        std::string error;
        QVERIFY2(LoadLanguageInto(language, VELMO_BIN_DIR "/Lang/Portugues (Brasil).prlx", &error), error.c_str());
        auto dlg = Open();
        const int caret = dlg->cbxOverwriteCaret->currentIndex();
        QVERIFY(caret > 0);
        const QStringList problems = Translate(language, dlg.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(dlg->chkAutoSizeMaxLineWidth->text(), QString::fromUtf8("Ajustar largura máxima automaticamente"));
        QCOMPARE(dlg->rbRunWith[4]->text(), QString("Executar no Emulador de Co&nsole"));
        QCOMPARE(dlg->chkCloseProgress->text(),
                 QString::fromUtf8("&Fechar a janela de progresso após uma compilação sem erros"));
        QCOMPARE(dlg->pnlFG->text(), QString("PP"));
        QCOMPARE(dlg->pnlBG->text(), QString("FD"));
        QCOMPARE(dlg->cbxOverwriteCaret->currentIndex(), caret);  // the translated list keeps the choice
        QVERIFY(!dlg->ApplyEnabled());  // translating is no change
    }

    // Every page of the dialog, in English and in the shipped language, gives each access key to one control
    // only: the page's controls, the tabs above it and the dialog's own buttons are on the screen together.
    void accessKeysAreUniqueOnEachPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QString();
        QTest::newRow("Portuguese") << QString(VELMO_BIN_DIR "/Lang/Portugues (Brasil).prlx");
    }
    void accessKeysAreUniqueOnEachPage()
    {
        QFETCH(QString, language);
        auto dlg = Open();
        if (!language.isEmpty()) {
            TParlex parlex;
            std::string error;
            QVERIFY2(LoadLanguageInto(parlex, language.toStdString(), &error), error.c_str());
            const QStringList problems = Translate(parlex, dlg.get());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        }
        dlg->show();
        const auto key = [](const QString& text) {
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] != '&')
                    continue;
                if (text[i + 1] != '&')
                    return text[i + 1].toLower();
                ++i;
            }
            return QChar();
        };
        QStringList clashes;
        const std::function<void(QTabWidget*, const QString&)> walk = [&](QTabWidget* tabs, const QString& path) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                const QString here = path + "/" + tabs->tabText(i);
                QTabWidget* inner = nullptr;
                for (QTabWidget* t : tabs->widget(i)->findChildren<QTabWidget*>())
                    if (t->isVisibleTo(dlg.get()) && !inner)
                        inner = t;
                if (inner) {
                    walk(inner, here);
                    continue;
                }
                QMap<QChar, QStringList> owners;
                const auto add = [&](const QString& text) {
                    if (const QChar k = key(text); !k.isNull())
                        owners[k] << text;
                };
                for (QWidget* w : dlg->findChildren<QWidget*>()) {
                    if (!w->isVisibleTo(dlg.get()))
                        continue;
                    if (auto* button = qobject_cast<QAbstractButton*>(w))
                        add(button->text());
                    else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
                        add(label->text());
                    else if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable())
                        add(group->title());
                    else if (auto* bar = qobject_cast<QTabBar*>(w))
                        for (int t = 0; t < bar->count(); ++t)
                            add(bar->tabText(t));
                }
                for (auto it = owners.begin(); it != owners.end(); ++it)
                    if (it.value().size() > 1)
                        clashes << here + ": &" + it.key() + " in " + it.value().join(", ");
            }
        };
        walk(dlg->pgcOptions, "");
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
    }

    void theLanguageSetsTheSampleAndItsErrorLine()
    {
        TParlex language;
        language.LoadFromText("OBJECTS {\n Form:Options {\n Caption = Opcoes\n Tab:Editor {\n Tab:Color {\n"
                              " Button:ColorFG {\n Caption = PP\n }\n Edit:Sample {\n Lines = {\"C x\"\n \"      END\"}\n"
                              " ErrorLine = 2\n }\n }\n }\n }\n}\n");
        language.Loaded = true;
        auto dlg = Open();
        QCOMPARE(dlg->SampleErrorLine(), 7);
        const QStringList problems = Translate(language, dlg.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(dlg->windowTitle(), QString("Opcoes"));
        QCOMPARE(dlg->pnlFG->text(), QString("PP"));
        QCOMPARE(dlg->SampleErrorLine(), 2);
        QCOMPARE(dlg->edtSample->ElementAt(dlg->edtSample->CharacterPosition(1, 7)), 7);
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "test_options_dialog.moc"
