#pragma once

// What the suites of the protocol-analyzer page in the main window share
// (PAMainWindowFixture.h): a fresh home and the stand-in with the endless
// traffic for each test, "Add Protocol Analyzer" making pages on the spy
// protocol.

#include "StandInControl.h"
#include "TestHome.h"

#include <QObject>
#include <QScopedPointer>

class PAMainWindowSuite : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};
