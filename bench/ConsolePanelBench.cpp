// bench_console_panel <tarvik> <program> <last line>: runs the program through tarvik into the Console
// Emulator panel (its QScintilla control, the console's character rules) and prints the bytes that
// reached the panel and the seconds until the program's last line was in the control.
#include "app/qt/QtMainThread.h"
#include "hosting/ConsoleWrapper.h"
#include "ui/panels/qt/ConsolePanel.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_console_panel <tarvik> <program> <last line>\n");
        return 2;
    }
    QApplication app(argc, argv);
    TQtMainThread mainThread;
    TConsolePanel panel;
    panel.resize(800, 600);
    panel.show();
    app.processEvents();
    const QString lastLine = QString::fromUtf8(argv[3]) + "\n";
    TConsoleWrapper client(mainThread);
    client.WrapperFile = argv[1];
    client.ProgramFile = argv[2];
    size_t bytes = 0;
    bool ended = false;
    client.OnOutput = [&](const std::string& text) {
        bytes += text.size();
        panel.ConsoleWrite(text);
    };
    client.OnTerminate = [&](TConsoleWrapper&) { ended = true; };
    const auto start = std::chrono::steady_clock::now();
    client.Start();
    panel.Attach(&client);
    // Until the last line is shown: the panel shows what it collected with the next frame.
    const auto lastLineShown = [&] {
        QsciScintilla& c = *panel.memConsole;
        const long lines = c.SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
        return lines >= 2 && c.text(static_cast<int>(lines - 2)) == lastLine;
    };
    while (!ended || !lastLineShown())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    panel.Attach(nullptr);
    std::printf("%zu %.4f\n", bytes, seconds);
    return 0;
}
