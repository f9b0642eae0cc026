// bench_lsp <with|without> <project folder> <page file>: opens the page in the main window and types 2,000
// characters of Fortran into it, key by key, as real key events; with "with" the page's folder has fortls
// attached (and ready before the typing starts), with "without" fortls is not on PATH. A pause after each
// line lets the language features' timers run (the text sent, completions and call tips asked for), as
// they would between a typist's lines; only the keys' own handling is timed. With the server it then asks
// Go to Definition on a call 15 times and times each until the caret has moved.
// Prints "typing <ms total> key-median <ms> [definition-median <ms>]".
#include "BenchWindow.h"
#include "editor/qt/StreakSynEdit.h"
#include "lsp/qt/LanguageFeatures.h"
#include "lsp/qt/PageLanguage.h"
#include "ui/commands/qt/CommandCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Wait(QApplication& app, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, ms - int(t.elapsed()));
}

bool WaitFor(QApplication& app, const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        app.processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_lsp <with|without> <project folder> <page file>\n");
        return 2;
    }
    const bool server = std::string(argv[1]) == "with";
    QApplication app(argc, argv);
    StartBenchWindow();
    if (!frmMain->OpenFile(QString::fromLocal8Bit(argv[3])))
        return 1;
    TStreakSynEdit* page = frmMain->ActiveEditorControl();
    page->setFocus();
    auto* features = frmMain->findChild<TLanguageFeatures*>();
    if (server && !WaitFor(app, [&] { return features->Available(page); }, 120000)) {
        std::fprintf(stderr, "fortls did not become ready\n");
        return 1;
    }
    Wait(app, 500);

    // Lines a programmer types into the main program: calls of the modules' subroutines, assignments.
    std::string text;
    for (int n = 0; text.size() < 2000; ++n)
        text += "      CALL WORK" + std::to_string(n % 49) + "(X, Y)\n      X = X + Y * " + std::to_string(n) + ".0\n";
    text.resize(2000);
    page->setCursorPosition(page->lines() - 2, 0);
    std::vector<double> keys;
    double total = 0;
    for (char c : text) {
        const int key = c == '\n' ? Qt::Key_Return : QChar(c).toUpper().unicode();
        const QString typed = c == '\n' ? QString("\r") : QString(QChar(c));
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(page, &press);
        QApplication::sendEvent(page, &release);
        app.processEvents();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        keys.push_back(ms);
        total += ms;
        if (c == '\n')
            Wait(app, 150);
        if (page->isListActive())
            page->cancelList();
    }
    std::printf("typing %.3f key-median %.4f", total, Median(keys));

    if (server) {
        std::vector<double> definitions;
        QAction* go = frmMain->Catalogue->Action("actGoToDefinition");
        for (int i = 0; i < 15; ++i) {
            frmMain->OpenFile(QString::fromLocal8Bit(argv[3]));
            page->setCursorPosition(52, 13);  // inside WORK0 of "      CALL WORK0(X, Y)"
            frmMain->Catalogue->UpdateActions();
            bool shown = false;
            auto connection = QObject::connect(features, &TLanguageFeatures::DefinitionShown, [&] { shown = true; });
            const auto start = std::chrono::steady_clock::now();
            go->trigger();
            if (!WaitFor(app, [&] { return shown; }, 60000))
                return 1;
            definitions.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            QObject::disconnect(connection);
        }
        std::printf(" definition-median %.3f", Median(definitions));
    }
    std::printf("\n");
    std::fflush(stdout);
    for (TStreakSynEdit* p : frmMain->Pages())
        p->SetModified(false);
    EndBenchWindow();
    return 0;
}
