#pragma once

// The logic-analyzer page in the main window, in a home of its own with the
// stand-in's demo models: what the suites of its files (TestLaPageFiles,
// TestLaPageRepeatedCapture) share.

#include "StandInControl.h"
#include "TestHome.h"

#include <QObject>
#include <QScopedPointer>

class VXNMainWindow;

class LaPageWindowFixture : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    static void start(VXNMainWindow &window);
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);
    // Environment settings as the settings dialog would store them.
    static void writeEnvSettings(const QString &folder, const QString &work, bool loadLast);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
};
