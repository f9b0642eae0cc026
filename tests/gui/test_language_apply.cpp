// Applying language blocks to widgets through the property system, and the order of Translate.
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {

TParlexItem& Block(TParlex& language, const std::string& body)
{
    language.LoadFromText("B {\r\n" + body + "\r\n}\r\n");
    return language.Root.Child("B");
}

// A window that records the order in which it is asked to apply a language.
class TRecordingWindow : public QWidget {
public:
    TRecordingWindow(QStringList& log, QString name) : m_log(log), m_name(std::move(name)) {}

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == TApplyLanguageEvent::EventType()) {
            m_log << m_name;
            return true;
        }
        return QWidget::event(e);
    }

private:
    QStringList& m_log;
    QString m_name;
};

}  // namespace

class TestLanguageApply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionReachesEachKindOfComponent()
    {
        TParlex language;
        TParlexItem& block = Block(language, "  Caption = &Neu");
        QAction action("&New");
        QLabel label("Label");
        QGroupBox group("Group");
        QDialog dialog;
        QTabWidget tabs;
        auto* page = new QWidget;
        tabs.addTab(page, "Page");
        for (QObject* component : {static_cast<QObject*>(&action), static_cast<QObject*>(&label),
                                   static_cast<QObject*>(&group), static_cast<QObject*>(&dialog),
                                   static_cast<QObject*>(page)})
            QVERIFY(ApplyProperty(block, "caption", component));
        QCOMPARE(action.text(), QString("&Neu"));
        QCOMPARE(label.text(), QString("&Neu"));
        QCOMPARE(group.title(), QString("&Neu"));
        QCOMPARE(dialog.windowTitle(), QString("&Neu"));
        QCOMPARE(tabs.tabText(0), QString("&Neu"));
    }

    void hintSetsOrClearsAndMissingKeysLeaveDesignTexts()
    {
        TParlex language;
        QPushButton button("OK");
        button.setToolTip("design");
        QVERIFY(ApplyProperty(Block(language, "  Caption = Fine"), "Hint", &button));
        QCOMPARE(button.toolTip(), QString("design"));
        QVERIFY(ApplyProperty(Block(language, "  Hint = new hint"), "Hint", &button));
        QCOMPARE(button.toolTip(), QString("new hint"));
        QCOMPARE(button.statusTip(), QString("new hint"));
        QVERIFY(ApplyProperty(Block(language, "  Hint ="), "Hint", &button));
        QCOMPARE(button.toolTip(), QString());
        QCOMPARE(button.text(), QString("OK"));
    }

    void shortcutTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("expected");
        QTest::newRow("plain") << "Ctrl+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("spaces around plus") << " Shift + Ctrl + S " << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S);
        QTest::newRow("function key") << "Ctrl+F4" << QKeySequence(Qt::CTRL | Qt::Key_F4);
        QTest::newRow("alt") << "Alt+F4" << QKeySequence(Qt::ALT | Qt::Key_F4);
        QTest::newRow("tab") << "Shift+Ctrl+Tab" << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab);
        QTest::newRow("del") << "Del" << QKeySequence(Qt::Key_Delete);
        QTest::newRow("alone") << "F9" << QKeySequence(Qt::Key_F9);
        QTest::newRow("empty") << "" << QKeySequence();
        QTest::newRow("unknown") << "Hyper+Banana" << QKeySequence();
    }
    void shortcutTexts()
    {
        QFETCH(QString, text);
        QFETCH(QKeySequence, expected);
        TParlex language;
        QAction action("x");
        action.setShortcut(QKeySequence(Qt::Key_F1));
        QVERIFY(ApplyProperty(Block(language, "  Shortcut = " + text.toStdString()), "Shortcut", &action));
        QCOMPARE(action.shortcut(), expected);
    }

    void misspelledShortcutKeyIsReportedAndChangesNothing()
    {
        TParlex language;
        QAction action("x");
        action.setShortcut(QKeySequence(Qt::Key_F1));
        QStringList problems;
        QVERIFY(!ApplyProperty(Block(language, "  ShortCut = Ctrl+N"), "Shortcut", &action, &problems));
        QCOMPARE(action.shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0].contains("B ShortCut"));
    }

    void listsAndTypedProperties()
    {
        TParlex language;
        QComboBox combo;
        combo.addItems({"one", "two"});
        combo.setCurrentIndex(1);
        QVERIFY(ApplyProperty(Block(language, "  Items = {\"a\"\r\n    \"b\"\r\n    \"c\"\r\n  }"), "Items", &combo));
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(2), QString("c"));
        QCOMPARE(combo.currentIndex(), 1);

        QPlainTextEdit edit;
        QVERIFY(ApplyProperty(Block(language, "  Lines = {\"l1\"\r\n    \"l2\"\r\n  }"), "Lines", &edit));
        QCOMPARE(edit.toPlainText(), QString("l1\nl2"));

        QSpinBox spin;
        spin.setValue(3);
        QVERIFY(ApplyProperty(Block(language, "  Value = 12"), "Value", &spin));
        QCOMPARE(spin.value(), 12);
        QStringList problems;
        QVERIFY(!ApplyProperty(Block(language, "  Value = twelve"), "Value", &spin, &problems));
        QCOMPARE(spin.value(), 12);
        QCOMPARE(problems.size(), 1);

        QFileDialog dialog;
        QVERIFY(ApplyProperty(Block(language, "  Title = Abrir"), "Title", &dialog));
        QCOMPARE(dialog.windowTitle(), QString("Abrir"));

        QLabel label("x");
        QVERIFY(ApplyProperty(Block(language, "  Caption = Portugu\xEAs"), "Caption", &label));
        QCOMPARE(label.text(), QString::fromUtf8("Português"));
    }

    void translateSendsLastToFirstAndOnlyWhenLoaded()
    {
        QStringList log;
        TRecordingWindow first(log, "first"), second(log, "second"), third(log, "third");
        for (QWidget* w : {static_cast<QWidget*>(&first), static_cast<QWidget*>(&second),
                           static_cast<QWidget*>(&third)})
            RegisterTranslatable(w);
        QVERIFY(log.isEmpty());  // the active language is not loaded

        QCOMPARE(int(TApplyLanguageEvent::EventType()), 3024);
        TParlex language;
        Translate(language);
        QVERIFY(log.isEmpty());
        language.Loaded = true;
        Translate(language);
        QCOMPARE(log.mid(0, 3), QStringList({"third", "second", "first"}));
        log.clear();
        Translate(language, &second);
        QCOMPARE(log, QStringList({"second"}));
    }
};

QTEST_MAIN(TestLanguageApply)
#include "test_language_apply.moc"
