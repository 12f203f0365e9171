#pragma once

// Stacking a scripted scope on a link as the page does it (the dialog's
// test, then the accepted dialog), and waiting for the link's data wait.

#include "dso/core/DsoStackLink.h"

#include <QElapsedTimer>
#include <QtTest>

inline bool StackOnLink(DsoStackLink &link, int brand, DsoStackLink::TestResult *out = nullptr)
{
    QObject context;
    bool done = false;
    DsoStackLink::TestResult result;
    link.TestConnection(brand, link.Settings().Brand, 0x0301A8C0, DsoConnectionTcpIp, &context,
                        [&](const DsoStackLink::TestResult &r) {
                            result = r;
                            done = true;
                        });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return false;
    if (out)
        *out = result;
    if (!result.connected)
        return false;
    DsoStackSettings settings = link.Settings();
    settings.Brand = brand;
    settings.Valid = 1;
    settings.Connected = 1;
    settings.ModelName = result.model;
    settings.ChannelCount = result.channels;
    link.Accept(settings);
    return true;
}

inline LaScopeLink::Data WaitLinkData(DsoStackLink &link, int ms = 5000)
{
    LaScopeLink::Data data = link.PollData();
    QElapsedTimer clock;
    clock.start();
    while (data == LaScopeLink::Data::Waiting && clock.elapsed() < ms) {
        QTest::qWait(10);
        data = link.PollData();
    }
    return data;
}
