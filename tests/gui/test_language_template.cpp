// The built-in template and the windows' language handlers must not drift apart: every block and key a
// handler looks up is in the template, and every template block and key is looked up by its window.
#include "lang/LanguageTemplate.h"
#include "lang/Parlex.h"
#include "lang/qt/Translate.h"
#include "build/qt/FrmBuildProgress.h"
#include "lang/qt/frmLingo.h"
#include "ui/frame/qt/FrmMain.h"
#include "config/Config.h"
#include "options/qt/FrmOptions.h"
#include "options/qt/OptionsHost.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

struct TWindowUnderTest {
    const char* form;
    std::function<std::unique_ptr<QWidget>()> make;
};

// Every translatable window joins this list when it is built, and leaves kPending.
const TWindowUnderTest kWindows[] = {
    {"Language", [] { return std::make_unique<TfrmLingo>(); }},
    {"Options", [] {
         static TDefaultConfig* store = new TIniConfig(std::string(std::getenv("TMPDIR")) + "/velmo-template.ini");
         static IOptionsHost host;
         return std::make_unique<TfrmOptions>(static_cast<TProjConfig&>(*store), host, nullptr);
     }},
    {"Process", [] { return std::make_unique<TfrmBuildProgress>(nullptr); }},
    {"Main", [] { return std::make_unique<TfrmMain>(); }},
};
const std::set<std::string> kPending = {"About", "Find", "Goto", "PrintPreview", "Replace"};

using Lookups = std::set<std::pair<std::string, std::string>>;  // (block path, key); key "" for a block

bool InForm(const std::string& path, const std::string& form)
{
    std::string prefix = "Form:" + form;
    return path == prefix || path.rfind(prefix + "/", 0) == 0;
}

Lookups TemplateLookups(const std::string& form)
{
    Lookups expected;
    for (const TTemplateBlock& block : TemplateBlocks()) {
        if (!InForm(block.path, form))
            continue;
        expected.insert({block.path, ""});
        for (const auto& key : block.keys)
            expected.insert({block.path, key.first});
    }
    return expected;
}

QString Describe(const Lookups& lookups)
{
    QStringList lines;
    for (const auto& [path, key] : lookups)
        lines << QString::fromStdString(path + (key.empty() ? "" : " " + key));
    return lines.join(", ");
}

}  // namespace

class TestLanguageTemplate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTemplateFormHasAWindowOrIsPending()
    {
        std::set<std::string> built;
        for (const auto& window : kWindows) {
            built.insert(window.form);
            QVERIFY2(!kPending.count(window.form), window.form);
        }
        for (const std::string& form : TemplateFormNames())
            QVERIFY2(built.count(form) || kPending.count(form), form.c_str());
        QCOMPARE(built.size() + kPending.size(), TemplateFormNames().size());
    }

    void handlersLookUpExactlyWhatTheTemplateHolds()
    {
        for (const auto& window : kWindows) {
            std::unique_ptr<QWidget> widget = window.make();
            TParlex language;
            language.LoadFromResource();
            language.Loaded = true;

            Lookups looked;
            TParlexItem::SetLookupObserver([&](const TParlexItem& block, const std::string& key) {
                std::string path = block.Path();
                if (path.rfind("OBJECTS/", 0) == 0 && InForm(path.substr(8), window.form))
                    looked.insert({path.substr(8), key});
            });
            QStringList problems = Translate(language, widget.get());
            TParlexItem::SetLookupObserver(nullptr);

            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            Lookups expected = TemplateLookups(window.form);
            Lookups notInTemplate, neverLookedUp;
            std::set_difference(looked.begin(), looked.end(), expected.begin(), expected.end(),
                                std::inserter(notInTemplate, notInTemplate.end()));
            std::set_difference(expected.begin(), expected.end(), looked.begin(), looked.end(),
                                std::inserter(neverLookedUp, neverLookedUp.end()));
            QVERIFY2(notInTemplate.empty(), qPrintable(QString(window.form) + " looks up what the template lacks: " +
                                                       Describe(notInTemplate)));
            QVERIFY2(neverLookedUp.empty(), qPrintable(QString(window.form) + " never looks up: " +
                                                       Describe(neverLookedUp)));
        }
    }

    void applyingTheTemplateKeepsTheDesignTexts()
    {
        // The template holds the design texts, so applying it to a fresh window changes nothing visible.
        TfrmLingo lingo;
        const QString title = lingo.windowTitle();
        TParlex language;
        language.LoadFromResource();
        language.Loaded = true;
        Translate(language, &lingo);
        QCOMPARE(lingo.windowTitle(), title);
        QCOMPARE(title, QString("Language selector"));
    }
};

QTEST_MAIN(TestLanguageTemplate)
#include "test_language_template.moc"
