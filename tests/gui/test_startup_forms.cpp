#include "app/qt/FormBase.h"
#include "app/qt/QtMainThread.h"

#include <QLabel>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

class TestStartupForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formUpdatesNest()
    {
        TfrmBase form;
        auto* child = new QLabel("child", &form);
        form.show();
        QCOMPARE(form.size(), QSize(640, 480));
        BeginFormUpdate(&form);
        BeginFormUpdate(&form);
        QVERIFY(!form.updatesEnabled());
        QVERIFY(!child->updatesEnabled());
        EndFormUpdate(&form);
        QVERIFY2(!form.updatesEnabled(), "the inner End leaves the outer lock in place");
        EndFormUpdate(&form);
        QVERIFY(form.updatesEnabled());
        QVERIFY(child->updatesEnabled());
        EndFormUpdate(&form);  // unmatched: stays unlocked, and the next Begin locks again
        QCOMPARE(form.FormUpdateCount(), 0);
        BeginFormUpdate(&form);
        QVERIFY(!form.updatesEnabled());
        EndFormUpdate(&form);
    }

    void synchronizeRunsOnTheGuiThreadAndWaits()
    {
        TQtMainThread main;
        QThread* gui = QThread::currentThread();
        std::atomic<bool> onGui{false}, done{false};
        int value = 0;
        std::thread worker([&] {
            main.Synchronize([&] {
                onGui = QThread::currentThread() == gui;
                value = 42;
            });
            done = value == 42;  // visible at once: the call has run when Synchronize returns
        });
        QTRY_VERIFY(done.load());
        worker.join();
        QVERIFY(onGui);

        bool direct = false;
        main.Synchronize([&] { direct = true; });
        QVERIFY2(direct, "from the GUI thread itself the call runs at once");
    }

    void postQueuesInOrder()
    {
        TQtMainThread main;
        QList<int> order;
        std::thread worker([&] {
            for (int i = 0; i < 3; ++i)
                main.Post([&order, i] { order.push_back(i); });
        });
        worker.join();
        main.Post([&] { order.push_back(3); });
        QVERIFY2(order.isEmpty(), "Post returns before the call runs");
        QTRY_COMPARE(order, (QList<int>{0, 1, 2, 3}));
    }
};

QTEST_MAIN(TestStartupForms)
#include "test_startup_forms.moc"
