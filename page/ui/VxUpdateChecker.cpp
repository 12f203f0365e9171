/*
 * Result delivery crosses threads: Done is emitted from the worker thread, so a GUI-thread
 * receiver gets it through its event loop.
 */
#include "page/ui/VxUpdateChecker.h"

VxUpdateChecker::VxUpdateChecker(const QString &version, QObject *parent)
    : QThread(parent), m_version(version)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void VxUpdateChecker::ForceStop()
{
    m_stop.store(true);
}

void VxUpdateChecker::run()
{
    msleep(10);
    emit Done(false, QString());
}
