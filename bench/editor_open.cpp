// Opens a large fixed-form file and measures the time until the page has been painted once (the median of
// several opens; also the part of it until the text is in the control), and the resident memory then; also
// the process's first open alone, and for "page" the processor time the open took until a second after
// that paint ("busy": what it left to do after its first paint counts too). "bare": a plain QScintilla
// control with QScintilla's own Fortran 77 lexer (folding off, as ours does not fold) and the margins of an
// editor page in its default settings reads the file; "page": an editor page of an editor window in an MDI
// frame, opened through the project model; both print the widths of their margins. "preview": with the
// file open in such a page, the print preview of it until its first page has been painted with the page
// count known; "type": with the file open in such a page and the caret at LINE and COLUMN, the time from a
// typed character to the end of the paint that shows it.
#include "config/Config.h"
#include "editor/qt/EditorHost.h"
#include "editor/qt/EditorPages.h"
#include "editor/qt/StreakSynEdit.h"
#include "printing/qt/FrmPrintPreview.h"
#include "printing/qt/PrintCommands.h"
#include "printing/qt/SynEditPrintPreview.h"
#include "project/ProjectModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <Qsci/qscilexerfortran77.h>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <fstream>
#include <string>
#include <ctime>
#include <unistd.h>

namespace {

// The processor time the user-interface thread has had, in milliseconds.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// How long after its first paint an open is watched for more work of its own.
constexpr int kSettleMs = 1000;

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Waits until the widget has handled a paint event.
class TPaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(o, e);
    }
};

struct THost : IEditorHost {
    QMainWindow window;
    QMdiArea* area = new QMdiArea(&window);
    THost() { window.setCentralWidget(area); }
    QWidget* MainWidget() override { return &window; }
    QMdiArea* MdiArea() override { return area; }
};

// The configuration, host window and project manager that editor pages are opened through.
struct TPageSession {
    THost host;
    TProjectManager* manager = nullptr;
    explicit TPageSession(const std::string& ini)
    {
        IniConfig = new TIniConfig(ini);
        EditorHost = &host;
        host.window.resize(1000, 800);
        host.window.show();
        QCoreApplication::processEvents();
        manager = new TProjectManager;
    }
    ~TPageSession()
    {
        delete manager;
        EditorHost = nullptr;
        delete IniConfig;
    }
};

// What closing the previous page left to do (repainting the frame, deleting windows) belongs to that close,
// not to the next open.
void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The widths of the control's first margins, to show that both sides draw the same ones.
std::string MarginWidths(QsciScintilla& editor)
{
    std::string widths;
    for (int margin = 0; margin < 3; ++margin)
        widths += (margin ? "," : "") + std::to_string(editor.marginWidth(margin));
    return widths;
}

void WaitForPaint(QWidget* viewport)
{
    TPaintWatch watch;
    viewport->installEventFilter(&watch);
    viewport->update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 10);
    viewport->removeEventFilter(&watch);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::string(argv[1]) == "type" && argc < 5)) {
        std::fprintf(stderr, "usage: bench_editor_open bare|page|preview FILE | type FILE LINE COLUMN\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::string file = argv[2];
    const std::string ini = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-velmo.ini";
    // Several opens in one process, each into a fresh page: the median of their times, and the resident
    // memory with the last page still open.
    const int repeats = 7;
    std::vector<double> times, loads, busy;
    long resident = 0;
    std::string margins;
    QElapsedTimer timer;
    if (mode == "bare") {
        QMainWindow window;
        window.resize(1000, 800);
        window.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < repeats; ++i) {
            timer.start();
            auto* editor = new QsciScintilla(&window);
            // An editor page's default gutter: line numbers 30 pixels wide, no symbol margin.
            editor->setMarginType(0, QsciScintilla::NumberMargin);
            editor->setMarginWidth(0, 30);
            editor->setMarginWidth(1, 0);
            auto* lexer = new QsciLexerFortran77(editor);
            editor->setLexer(lexer);
            editor->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "0");
            window.setCentralWidget(editor);
            QFile f(QString::fromStdString(file));
            f.open(QIODevice::ReadOnly);
            editor->read(&f);
            editor->show();
            loads.push_back(timer.nsecsElapsed() / 1e6);
            WaitForPaint(editor->viewport());
            times.push_back(timer.nsecsElapsed() / 1e6);
            resident = ResidentKiB();
            margins = MarginWidths(*editor);
            if (i + 1 < repeats) {
                delete editor;
                Settle();
            }
        }
    } else if (mode == "preview") {
        TPageSession session(ini);
        THost& host = session.host;
        TCustomSource* entry = session.manager->StandAloneProject()->AddSource(file);
        WaitForPaint(EditorControl(entry)->viewport());
        TPrintCommands commands(&host.window);
        const TPrintedSource source{EditorControl(entry), entry->FileName(), entry->DisplayName()};
        for (int i = 0; i < repeats; ++i) {
            Settle();
            timer.start();
            commands.UseSource(source);
            auto* preview = new TfrmPrintPreview(&commands.SynEditPrint1, &commands.Printer());
            preview->resize(1000, 800);
            preview->show();
            loads.push_back(timer.nsecsElapsed() / 1e6);
            WaitForPaint(preview->SynEditPrintPreview->viewport());
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (preview->SynEditPrintPreview->PageCount() < 2 || preview->SynEditPrintPreview->PageNumber() != 1) {
                std::fprintf(stderr, "the preview shows no pages\n");
                return 1;
            }
            resident = ResidentKiB();
            preview->close();
        }
        Settle();
    } else if (mode == "type") {
        TPageSession session(ini);
        TCustomSource* entry = session.manager->StandAloneProject()->AddSource(file);
        TStreakSynEdit* page = EditorControl(entry);
        WaitForPaint(page->viewport());
        page->setFocus();
        page->SetCaretLineColumn(std::atoi(argv[3]), std::atoi(argv[4]));
        WaitForPaint(page->viewport());
        Settle();
        const long before = page->length();
        for (int i = 0; i < repeats; ++i) {
            timer.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z");
            QCoreApplication::sendEvent(page, &press);
            QCoreApplication::sendEvent(page, &release);
            loads.push_back(timer.nsecsElapsed() / 1e6);
            WaitForPaint(page->viewport());
            times.push_back(timer.nsecsElapsed() / 1e6);
            Settle();
        }
        if (page->length() != before + repeats) {
            std::fprintf(stderr, "the typed characters did not arrive\n");
            return 1;
        }
        resident = ResidentKiB();
        bool dontAsk = true;
        entry->Close(dontAsk, true);
        Settle();
    } else {
        TPageSession session(ini);
        for (int i = 0; i < repeats; ++i) {
            timer.start();
            const double cpuBefore = ThreadCpuMs();
            TCustomSource* entry = session.manager->StandAloneProject()->AddSource(file);
            loads.push_back(timer.nsecsElapsed() / 1e6);
            WaitForPaint(EditorControl(entry)->viewport());
            times.push_back(timer.nsecsElapsed() / 1e6);
            // Whatever the open left to do after its first paint (scans, further paints) belongs to it too.
            QEventLoop settle;
            QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
            settle.exec();
            busy.push_back(ThreadCpuMs() - cpuBefore);
            resident = ResidentKiB();
            margins = MarginWidths(*EditorControl(entry));
            if (i + 1 < repeats) {
                bool dontAsk = true;
                entry->Close(dontAsk, true);
                Settle();
            }
        }
    }
    // The process's first open is what a user waits for: its memory and caches are fresh.
    const double firstTime = times.front(), firstBusy = busy.empty() ? 0 : busy.front();
    std::sort(times.begin(), times.end());
    std::sort(loads.begin(), loads.end());
    std::sort(busy.begin(), busy.end());
    std::printf("first paint %.1f ms, loaded %.1f ms, resident %ld KiB, first open %.1f ms", times[times.size() / 2],
                loads[loads.size() / 2], resident, firstTime);
    if (!busy.empty())
        std::printf(", busy %.1f ms, first open busy %.1f ms", busy[busy.size() / 2], firstBusy);
    if (!margins.empty())
        std::printf(", margins %s", margins.c_str());
    std::printf("\n");
    return 0;
}
