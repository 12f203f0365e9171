/*
 * Qt Test calls these slots once around the suite: check, then restore.
 */
#include "StandInSuite.h"

#include "DeviceBindingFixture.h"

#include <QtTest>

void StandInSuite::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
}

void StandInSuite::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}
