#include "PAMainWindowSuite.h"

#include "pa/PAMainWindowFixture.h"

#include <QtTest>

void PAMainWindowSuite::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(DecodeSpy::Register());
}

void PAMainWindowSuite::init()
{
    QVERIFY(PAMainWindowFixture::Prepare(m_home, m_standIn));
    PAMainWindowFixture::MakeSpyPages();
}

void PAMainWindowSuite::cleanup()
{
    PAMainWindowFixture::Cleanup(m_standIn);
}

void PAMainWindowSuite::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}
