#include "app/qt/QtMainThread.h"

#include <QCoreApplication>
#include <QThread>

TQtMainThread::TQtMainThread(QObject* context) : m_context(context ? context : QCoreApplication::instance()) {}

void TQtMainThread::Synchronize(const std::function<void()>& fn)
{
    if (QThread::currentThread() == m_context->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(m_context, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void TQtMainThread::Post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(m_context, std::move(fn), Qt::QueuedConnection);
}
