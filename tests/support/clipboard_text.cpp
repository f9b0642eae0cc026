// clipboard_text: prints the text of the display's clipboard, for end-to-end scripts that copy what a
// window shows (a message box's Ctrl+C, a panel's selected text).
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}
