#include "app/ProgramTexts.h"
#include "app/qt/MessageBoxes.h"
#include "startup/qt/Startup.h"
#include "app/qt/StartupHooks.h"
#include "config/Config.h"
#include "config/Items.h"
#include "lang/StringTable.h"
#include "about/qt/FrmAbout.h"
#include "about/qt/FrmSplash.h"
#include "about/qt/SplashPicture.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TestSplashAbout : public QObject {
    Q_OBJECT

    // Starts the program in a fresh installation with item 25 as given; the splash windows made are counted.
    void StartWithSplash(bool show, int& made, QString& lastStatus)
    {
        static int n = 0;
        const QString root = QDir(QDir::tempPath()).filePath(QString("splash%1").arg(++n));
        QDir().mkpath(root + "/inst/Bin");
        QDir().mkpath(root + "/inst/Lib");
        {
            TIniConfig c((root + "/velmo.ini").toStdString());
            c.WriteValue(Item::ShowSplashScreen, SettingValue(show));
            c.WriteValue(Item::AskAssociateFiles, SettingValue(false));
            c.WriteValue(Item::AskInstallFileMissing, SettingValue(false));
        }
        MessageBoxAnswerer = [](QMessageBox&) { return 0; };
        made = 0;
        CreateSplashWindow = [&made] {
            ++made;
            return static_cast<ISplashWindow*>(new TfrmSplash);
        };
        TStartupSettings settings;
        settings.IniFileName = (root + "/velmo.ini").toStdString();
        settings.ExecutableFolder = (root + "/inst").toStdString();
        settings.SingleInstance = false;
        {
            TStartup startup(settings);
            int exitCode = -1;
            startup.Start({}, exitCode);
            auto* splash = dynamic_cast<TfrmSplash*>(SplashWindow);
            lastStatus = splash ? splash->Label5->text() : QString();
            if (splash) {
                QVERIFY2(splash->isVisible() && splash->Timer1->isActive(), "the splash waits for its second");
                QTRY_VERIFY_WITH_TIMEOUT(SplashWindow == nullptr, 3000);  // the timer closes it
            }
        }
        CreateSplashWindow = nullptr;
        MessageBoxAnswerer = nullptr;
    }

private Q_SLOTS:
    void pictureIsDecodedByLibjpeg()
    {
        const QImage& picture = SplashPicture();
        QCOMPARE(picture.size(), QSize(400, 260));
        QFile file(":/JPEG/SPLASH");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage qt = QImage::fromData(file.readAll(), "JPG").convertToFormat(QImage::Format_RGBX8888);
        QCOMPARE(picture.pixelColor(200, 40), qt.pixelColor(200, 40));
        QString error;
        QVERIFY(DecodeJpeg("not a picture", &error).isNull());
        QVERIFY(!error.isEmpty());
        QVERIFY(DecodeJpeg(file.readAll().left(0)).isNull());
    }

    void splashOnlyWhenItem25AndClosingRules()
    {
        int made = -1;
        QString status;
        StartWithSplash(false, made, status);
        QCOMPARE(made, 0);
        StartWithSplash(true, made, status);
        QCOMPARE(made, 1);
        QCOMPARE(status, QString::fromStdString(StringTable[strStarting]));

        // A click during start-up leaves the splash; once start-up is done it closes at once.
        auto* splash = new TfrmSplash;
        QPointer<TfrmSplash> alive(splash);
        splash->Show();
        QCOMPARE(splash->size(), QSize(400, 200));
        QVERIFY(splash->Label4->text().startsWith(' '));
        QCOMPARE(splash->Label4->text().count('\n'), 2);
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(splash->Label4, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(alive && splash->isVisible());
        splash->StartTimer();
        QTest::mouseClick(splash->Label5, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 500);
    }

    void aboutScrollsOnlyALongText()
    {
        auto* about = new TfrmAbout;
        about->show();
        QCOMPARE(about->size(), QSize(400, 260));
        about->SetAboutText("Velmo 3.0");
        QVERIFY(about->ScrollBar1->isHidden());

        QString lines;
        for (int i = 1; i <= 40; ++i)
            lines += QString("Line %1 of a long About text.\n").arg(i);
        about->SetAboutText(lines);
        QVERIFY(!about->ScrollBar1->isHidden());
        QCOMPARE(about->ScrollBar1->maximum(), about->Label3->height() - 92);
        QCOMPARE(about->ScrollBar1->pageStep(), 94);

        // The wheel over the text scrolls by the small change; the text moves with the bar.
        const QPoint over(20, 20);
        QWheelEvent down(over, about->Label3->mapToGlobal(over), QPoint(), QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(about->Label3, &down);
        QCOMPARE(about->ScrollBar1->value(), 20);
        QCOMPARE(about->Label3->y(), 2 - 20);

        // Dragging the window by its text moves it.
        const QPoint before = about->pos();
        QTest::mousePress(about->Label3, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 35), about->Label3->mapToGlobal(QPointF(25, 35)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(about->Label3, &move);
        QCOMPARE(about->pos(), before + QPoint(20, 30));
        QTest::mouseRelease(about->Label3, Qt::LeftButton);

        QPointer<TfrmAbout> alive(about);
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(!alive);
    }

    void textsFollowTheUserLanguage()
    {
        const TProgramTexts pt = ProgramTextsFor(1046), en = ProgramTextsFor(1033);
        QVERIFY(QString::fromStdString(pt.SplashText).contains(QString::fromUtf8("distribuição")));
        QVERIFY(en.SplashText.find("free distribution") != std::string::npos);
        QCOMPARE(ProgramTextsFor(2070).AboutText, en.AboutText);
    }
};

QTEST_MAIN(TestSplashAbout)
#include "test_splash_about.moc"
