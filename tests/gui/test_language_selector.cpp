// The language selector: listing, preselection, preview, hint, and switching the language of open windows.
#include "app/qt/MessageBoxes.h"
#include "app/qt/StartupHooks.h"
#include "config/Config.h"
#include "config/Items.h"
#include "lang/LanguageTemplate.h"
#include "lang/Parlex.h"
#include "lang/StringTable.h"
#include "lang/qt/LanguageSwitch.h"
#include "lang/qt/Translate.h"
#include "lang/qt/frmLingo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

QStringList g_reported;

// Stands for any translatable window: the find dialog's blocks, applied the way every window applies them.
class TSampleWindow : public QWidget {
public:
    TSampleWindow()
    {
        m_label = new QLabel(m_t.DesignText("Tab:Find/Label:Find", "Caption"), this);
        m_ok = new QPushButton(m_t.DesignText("Button:Cancel", "Caption"), this);
        setWindowTitle(m_t.DesignText("", "Caption"));
        m_t.Bind("", this);
        m_t.Bind("Tab:Find/Label:Find", m_label);
        m_t.Bind("Button:Cancel", m_ok);
        RegisterTranslatable(this);
    }
    QString LabelText() const { return m_label->text(); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == TApplyLanguageEvent::EventType()) {
            m_t.Apply(*static_cast<TApplyLanguageEvent*>(e));
            return true;
        }
        return QWidget::event(e);
    }

private:
    TFormTranslation m_t{"Find"};
    QLabel* m_label;
    QPushButton* m_ok;
};

const char* const kPortuguese =
    "INFO {\r\n  Author = Tester\r\n  Email = t@example.org\r\n  LangID = 1046, 2070\r\n"
    "  Language = Portugu\xEAs\r\n  Version = 1\r\n}\r\n"
    "STRINGS {\r\n  strSaveChanges = Salvar as altera\xE7\xF5" "es?\r\n  strDefault = Padr\xE3o (Interno)\r\n"
    "  LingoAuthor = \"Autor: \"\r\n}\r\n"
    "OBJECTS {\r\n  Form:Language {\r\n    Caption = Seletor de idioma\r\n  }\r\n"
    "  Form:Find {\r\n    Caption = Localizar texto\r\n    Tab:Find {\r\n      Label:Find {\r\n"
    "        Caption = &Texto:\r\n      }\r\n    }\r\n  }\r\n}\r\n";

}  // namespace

class TestLanguageSelector : public QObject {
    Q_OBJECT
private:
    QString m_folder;
    std::unique_ptr<TIniConfig> m_ini;

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    std::string Path(const QString& name) const { return (m_folder + "/" + name).toStdString(); }
    static QTreeWidgetItem* Entry(TfrmLingo& lingo, const QString& text)
    {
        const auto found = lingo.Tree()->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        MessageBoxAnswerer = [](QMessageBox& box) {
            g_reported << box.text();
            return int(msg::mrOK);
        };
        m_folder = qEnvironmentVariable("TMPDIR", QDir::tempPath()) + "/velmo-langs";
        QDir().mkpath(m_folder);
        Write("both.prlx", kPortuguese);
        Write("german.prlx", "INFO {\r\n  LangID =  1031 \r\n  Language = Deutsch\r\n}\r\n");
        Write("english.prlx", "INFO {\r\n  LangID = 1033\r\n  Language = English\r\n}\r\n");
        Write("broken.prlx", "INFO {\r\n  LangID = 3082\r\n  Language = Roto\r\n}\r\n}\r\nSTRINGS {\r\n");
        Write("strings-first.prlx", "STRINGS {\r\n  strOK = x\r\n}\r\nINFO {\r\n  Language = Never\r\n}\r\n");
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919) % 256);
        Write("binary.prlx", binary);
        Write("notes.txt", "INFO {\r\n  Language = Text\r\n}\r\n");
        m_ini = std::make_unique<TIniConfig>((m_folder + "/velmo.ini").toStdString());
        IniConfig = m_ini.get();
    }
    void cleanupTestCase()
    {
        IniConfig = nullptr;
        m_ini.reset();
    }
    void init()
    {
        g_reported.clear();
        ActiveLanguage.Loaded = false;
        ActiveLanguage.Root.Clear();
        LanguageFileName.clear();
        ResetStringsToBuiltIn();
        IniConfig->WriteValue(Item::LanguageFile, SettingValue(std::string()));
        qputenv("LC_ALL", "en_US.UTF-8");
    }

    void listsFilesWhoseFirstBlockIsInfo()
    {
        TfrmLingo lingo;
        QVERIFY(lingo.ListFolder(m_folder.toStdString()));
        QStringList texts;
        for (int i = 0; i < lingo.Tree()->topLevelItemCount(); ++i)
            texts << lingo.Tree()->topLevelItem(i)->text(0);
        QCOMPARE(texts, QStringList({"Default (Internal)", QString::fromUtf8("Português"), "Roto", "English",
                                     "Deutsch"}));
        QVERIFY(!lingo.ListFolder((m_folder + "/none").toStdString()));
        QCOMPARE(lingo.ChosenFile(), std::string());
    }

    void preselectsByUserLanguage_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("selected");
        QTest::newRow("2070 finds 1046, 2070") << QByteArray("pt_PT.UTF-8") << "" << QString::fromUtf8("Português");
        QTest::newRow("1046 finds 1046, 2070") << QByteArray("pt_BR.UTF-8") << "" << QString::fromUtf8("Português");
        QTest::newRow("trimmed id") << QByteArray("de_DE.UTF-8") << "" << "Deutsch";
        QTest::newRow("1033 preselects nothing") << QByteArray("en_US.UTF-8") << "" << "";
        QTest::newRow("language in use wins") << QByteArray("pt_PT.UTF-8") << "german.prlx" << "Deutsch";
        QTest::newRow("1033 and in use") << QByteArray("en_US.UTF-8") << "english.prlx" << "English";
    }
    void preselectsByUserLanguage()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, inUse);
        QFETCH(QString, selected);
        qputenv("LC_ALL", locale);
        if (!inUse.isEmpty())
            LanguageFileName = Path(inUse);
        TfrmLingo lingo;
        lingo.ListFolder(m_folder.toStdString());
        QTreeWidgetItem* current = lingo.Tree()->currentItem();
        QCOMPARE(current ? current->text(0) : QString(), selected);
    }

    void previewTranslatesTheSelectorOnlyAndCancelRestoresEverything()
    {
        TSampleWindow window;
        qputenv("LC_ALL", "pt_PT.UTF-8");
        {
            TLanguageSwitch selection(nullptr);
            selection.ListFolders({m_folder.toStdString()});
            TfrmLingo& lingo = selection.Selector();
            // The preselected file is previewed at once: the selector and the strings, no other window.
            QCOMPARE(lingo.windowTitle(), QString("Seletor de idioma"));
            QCOMPARE(lingo.Tree()->topLevelItem(0)->text(0), QString::fromUtf8("Padrão (Interno)"));
            QCOMPARE(StringTable[strSaveChanges], std::string("Salvar as altera\xC3\xA7\xC3\xB5" "es?"));
            QCOMPARE(window.windowTitle(), QString("Find Text"));
            selection.Finish(false);
        }
        QCOMPARE(window.windowTitle(), QString("Find Text"));
        QCOMPARE(StringTable[strSaveChanges], BuiltInString(strSaveChanges));
        QCOMPARE(StringTable[strDefault], BuiltInString(strDefault));
        QVERIFY(!ActiveLanguage.Loaded);
        QCOMPARE(IniConfig->ValueString(Item::LanguageFile), std::string());
        QVERIFY(g_reported.isEmpty());
    }

    void okSwitchesEveryWindowAndBuiltInBringsTheTemplateBack()
    {
        TSampleWindow before;
        {
            TLanguageSwitch selection(nullptr);
            selection.ListFolders({m_folder.toStdString()});
            selection.Selector().Tree()->setCurrentItem(Entry(selection.Selector(), QString::fromUtf8("Português")));
            selection.Finish(true);
        }
        QCOMPARE(before.windowTitle(), QString("Localizar texto"));
        QCOMPARE(before.LabelText(), QString("&Texto:"));
        QCOMPARE(StringTable[strSaveChanges], std::string("Salvar as altera\xC3\xA7\xC3\xB5" "es?"));
        QCOMPARE(InfoLabels[0], std::string("Autor: "));
        QVERIFY(ActiveLanguage.Loaded);
        QCOMPARE(LanguageFileName, Path("both.prlx"));
        QCOMPARE(IniConfig->ValueString(Item::LanguageFile), Path("both.prlx"));
        TSampleWindow after;  // opened later: translated when created
        QCOMPARE(after.windowTitle(), QString("Localizar texto"));

        {
            TLanguageSwitch selection(nullptr);
            selection.ListFolders({m_folder.toStdString()});
            QCOMPARE(selection.Selector().Tree()->currentItem()->text(0), QString::fromUtf8("Português"));
            selection.Selector().Tree()->setCurrentItem(selection.Selector().Tree()->topLevelItem(0));
            selection.Finish(true);
        }
        for (TSampleWindow* w : {&before, &after}) {
            QCOMPARE(w->windowTitle(), QString("Find Text"));
            QCOMPARE(w->LabelText(), QString("&Text to find:"));
        }
        QCOMPARE(StringTable[strSaveChanges], std::string("Would you like to save changes?"));
        QCOMPARE(StringTable[strDefault], BuiltInString(strDefault));
        QVERIFY(!ActiveLanguage.Loaded);
        QCOMPARE(ActiveLanguage.Root.ChildCount(), size_t(0));
        QCOMPARE(LanguageFileName, std::string());
        QCOMPARE(IniConfig->ValueString(Item::LanguageFile), std::string());
        QVERIFY(g_reported.isEmpty());
    }

    void commandShowsTheSelectorModally()
    {
        TSampleWindow window;
        bool seen = false;
        QTimer::singleShot(0, [this, &seen] {
            auto* lingo = qobject_cast<TfrmLingo*>(QApplication::activeModalWidget());
            if (!lingo) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(w))
                        dialog->reject();
                return;
            }
            seen = true;
            lingo->Tree()->setCurrentItem(Entry(*lingo, "Deutsch"));
            Q_EMIT lingo->Tree()->itemDoubleClicked(lingo->Tree()->currentItem(), 0);
        });
        RunProgramLanguage(nullptr, {m_folder.toStdString()});
        QVERIFY(seen);
        QCOMPARE(LanguageFileName, Path("german.prlx"));
        QVERIFY(ActiveLanguage.Loaded);
        QCOMPARE(window.windowTitle(), QString("Find Text"));  // the file holds no texts for it
    }

    void brokenFileIsReportedAndChangesNothing()
    {
        TSampleWindow window;
        TLanguageSwitch selection(nullptr);
        selection.ListFolders({m_folder.toStdString()});
        TfrmLingo& lingo = selection.Selector();
        lingo.Tree()->setCurrentItem(Entry(lingo, "Roto"));
        QCOMPARE(g_reported.size(), 1);
        QVERIFY2(g_reported[0].contains("line 6"), qPrintable(g_reported[0]));
        QCOMPARE(lingo.windowTitle(), QString("Language selector"));  // the dialog stays as it was
        QCOMPARE(StringTable[strSaveChanges], BuiltInString(strSaveChanges));

        selection.Finish(true);
        QCOMPARE(g_reported.size(), 2);
        QCOMPARE(window.windowTitle(), QString("Find Text"));
        QVERIFY(!ActiveLanguage.Loaded);
        QCOMPARE(LanguageFileName, std::string());
        QCOMPARE(IniConfig->ValueString(Item::LanguageFile), std::string());
    }

    void startUpLoadsTheFileAndHandsTheTextsOn()
    {
        InstallLanguageHooks();
        QVERIFY(!LoadLanguageFile(Path("broken.prlx")));
        QCOMPARE(g_reported.size(), 1);
        QVERIFY(!ActiveLanguage.Loaded);
        QCOMPARE(LanguageFileName, std::string());

        QVERIFY(LoadLanguageFile(Path("both.prlx")));
        QVERIFY(ActiveLanguage.Loaded);
        QCOMPARE(LanguageFileName, Path("both.prlx"));
        Write("boxes.prlx", "STRINGS {\r\n  MsgDlgYes = &Sim\r\n  MsgDlgError = Erro\r\n"
                            "  strDoNotShowThisMessageAgain = N\xE3o mostrar\r\n}\r\n");
        QVERIFY(LoadLanguageFile(Path("boxes.prlx")));
        ApplyLoadedLanguage();
        QCOMPARE(CurrentMessageBoxTexts().Buttons[msg::Yes], QString("&Sim"));
        QCOMPARE(CurrentMessageBoxTexts().Captions[msg::Error], QString("Erro"));
        QCOMPARE(CurrentMessageBoxTexts().DontShowAgain, QString::fromUtf8("Não mostrar"));
        QCOMPARE(StringTable[strSaveChanges], BuiltInString(strSaveChanges));
        ResetStringsToBuiltIn();
        HandOverMessageBoxTexts();
        QCOMPARE(CurrentMessageBoxTexts().Buttons[msg::Yes], QString("&Yes"));
    }

    void hintShowsTheInfoBlockWithTheCurrentLabels()
    {
        TfrmLingo lingo;
        lingo.ListFolder(m_folder.toStdString());
        QCOMPARE(lingo.HintFor(lingo.Tree()->topLevelItem(0)), QString());
        QTreeWidgetItem* item = Entry(lingo, QString::fromUtf8("Português"));
        QCOMPARE(lingo.HintFor(item),
                 QString::fromUtf8("Author: Tester\r\nEmail: t@example.org\r\nLangID: 1046, 2070\r\n"
                                   "Language: Português\r\nVersion: 1\r\nFilename: ") +
                     QString::fromStdString(Path("both.prlx")));
        lingo.Tree()->setCurrentItem(item);  // previewing brings the file's labels
        QVERIFY(lingo.HintFor(item).startsWith("Autor: Tester\r\n"));
    }

    void shippedBrazilianPortugueseIsCompleteAndPreselected()
    {
        const std::string folder = VELMO_BIN_DIR "/Lang";
        qputenv("LC_ALL", "pt_BR.UTF-8");
        TfrmLingo lingo;
        QVERIFY(lingo.ListFolder(folder));
        QVERIFY(lingo.Tree()->currentItem());
        QCOMPARE(lingo.Tree()->currentItem()->text(0), QString::fromUtf8("Português (Brasil)"));
        QCOMPARE(lingo.windowTitle(), QString("Seletor de idioma"));

        TParlex file;
        std::string error;
        QVERIFY2(LoadLanguageInto(file, lingo.ChosenFile(), &error), error.c_str());
        TParlexItem& objects = file.Root.Section("OBJECTS");
        for (const TTemplateBlock& block : TemplateBlocks()) {
            const TParlexItem* found = &objects;
            for (const QString& part : QString::fromStdString(block.path).split('/'))
                found = found ? found->FindChild(part.toStdString()) : nullptr;
            QVERIFY2(found, block.path.c_str());
            for (const auto& key : block.keys)
                QVERIFY2(found->FindValue(key.first), (block.path + " " + key.first).c_str());
        }
        TParlexItem& strings = file.Root.Section("STRINGS");
        for (int i = 0; i < StringCount; ++i)
            QVERIFY2(strings.FindValue(StringName(i)), StringName(i));
        for (int i = 0; i < MessageBoxTextCount; ++i)
            QVERIFY(strings.FindValue(MessageBoxKey(i)));
        // Status texts keep the seven spaces the status bar expects after the first word.
        QCOMPARE(LanguageText(*strings.FindValue("strCompiled")), QString("Pronto.       Compilado."));
    }
};

QTEST_MAIN(TestLanguageSelector)
#include "test_language_selector.moc"
