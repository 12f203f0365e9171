/*
 * Checks how cMemManager turns memory figures into a budget in KiB and decides whether a capture
 * is over its limit or full. Each test first builds a FakeMemory, which feeds chosen figures to
 * the platform layer, and then a manager that reads them. The fake must be built first and outlive
 * the manager's use, since it hands out pointers to its own members.
 */
#include "TestSuites.h"

#include "app/core/cMemManager.h"

#include "platform/MemoryStatus.h"

#include <QtTest>

namespace {

// 64-bit constants, so that products such as 8 * GiB are not cut to 32 bits.
const quint64 KiB = 1024;
const quint64 GiB = quint64(1) << 30;

// Fixes the figures the platform layer reports for one test case.
class FakeMemory
{
public:
    FakeMemory(quint64 availablePhysical, quint64 availableAddressSpace, quint64 anonBytes, quint64 rssBytes,
               bool valid = true)
    {
        m_status = {64 * GiB, availablePhysical, 4 * GiB, availableAddressSpace, valid};
        // The order differs from the constructor's parameters: the resident size comes first, then
        // the anonymous part. This struct's own flag stays true even when valid is false.
        m_process = {rssBytes, anonBytes, rssBytes * 2, true};
        platform::setMemoryStatusOverride(&m_status);
        platform::setProcessMemoryOverride(&m_process);
    }
    ~FakeMemory()
    {
        // Withdraws the pointers before the members they point to go away.
        platform::setMemoryStatusOverride(nullptr);
        platform::setProcessMemoryOverride(nullptr);
    }
    void setUse(quint64 anonBytes)
    {
        m_process.anonResidentBytes = anonBytes;
        // Passes the pointer again after the change, so the new figure is handed over explicitly.
        platform::setProcessMemoryOverride(&m_process);
    }

private:
    platform::MemoryStatus m_status;
    platform::ProcessMemory m_process;
};

} // namespace

class TestcMemManager : public QObject
{
    Q_OBJECT

private slots:
    void budget_data();
    void budget();
    void limitPercent_data();
    void limitPercent();
    void unknownMemoryNeverStopsACapture();
    void fullAndOverLimit_data();
    void fullAndOverLimit();
    void residentSetWhenNoAnonymousFigure();
};

void TestcMemManager::budget_data()
{
    QTest::addColumn<quint64>("physical");
    QTest::addColumn<quint64>("addressSpace");
    QTest::addColumn<quint64>("budget");

    const bool is32 = sizeof(void *) == 4;
    // The budget is nine tenths of the free memory, rounded down: 8 GiB is 8388608 KiB, and
    // 7549747.2 becomes 7549747.
    QTest::newRow("8 GiB free") << 8 * GiB << 100 * GiB << quint64(7549747);
    // 6 TiB is 6442450944 KiB, more than the 4294967295 that 32 bits can hold.
    QTest::newRow("6 TiB free, beyond 32 bits of KiB")
        << 6144 * GiB << 8192 * GiB << quint64(6144) * 1024 * 1024 * 9 / 10;
    // The 32-bit build is bounded by its free address space.
    QTest::newRow("address space smaller")
        << 8 * GiB << 2 * GiB << (is32 ? quint64(1887436) : quint64(7549747));
    QTest::newRow("nothing free") << quint64(0) << 2 * GiB << quint64(0);
}

void TestcMemManager::budget()
{
    QFETCH(quint64, physical);
    QFETCH(quint64, addressSpace);
    QFETCH(quint64, budget);

    FakeMemory memory(physical, addressSpace, 100 * KiB * KiB, 200 * KiB * KiB);
    cMemManager manager;
    // Read before any call to RefreshMemoryInfo(), so a new manager must already have its budget.
    QCOMPARE(manager.BudgetKiB(), budget);
    QCOMPARE(manager.RefreshMemoryInfo(), budget);
    // 100 MiB is anonymous and 200 MiB resident; the result of 102400 KiB shows that the anonymous
    // figure is the one used.
    QCOMPARE(manager.WorkingSetKiB(), quint64(100 * KiB));
    QCOMPARE(manager.LimitPercent(), 50u);
}

void TestcMemManager::limitPercent_data()
{
    QTest::addColumn<unsigned>("value");
    QTest::addColumn<unsigned>("limit");
    QTest::newRow("100 kept") << 100u << 100u;
    QTest::newRow("0 kept") << 0u << 0u;
    QTest::newRow("101 gives 50") << 101u << 50u;
    QTest::newRow("-1 gives 50") << unsigned(-1) << 50u;
}

void TestcMemManager::limitPercent()
{
    QFETCH(unsigned, value);
    QFETCH(unsigned, limit);
    FakeMemory memory(8 * GiB, 8 * GiB, KiB, KiB);
    cMemManager manager;
    // Starts from 7, so that a refused value must really set 50 and not just leave the old limit.
    manager.SetLimitPercent(7);
    // The return value is the argument as given, even when another limit is stored: 101 returns
    // 101 and sets 50.
    QCOMPARE(manager.SetLimitPercent(value), value);
    QCOMPARE(manager.LimitPercent(), limit);
}

void TestcMemManager::unknownMemoryNeverStopsACapture()
{
    FakeMemory memory(0, 0, 500 * GiB, 500 * GiB, false);
    cMemManager manager;
    QCOMPARE(manager.BudgetKiB(), quint64(0));
    QVERIFY(!manager.IsMemoryKnown());
    QVERIFY(manager.PreferFileBackedStores());
    // The budget is 0 here, so the percentage must be 0 and not the result of a division by zero.
    QCOMPARE(manager.usagePercent(), 0.0);
    QVERIFY(!manager.IsFull());
    // Even the strictest limit must not stop a capture while the memory is unknown.
    manager.SetLimitPercent(0);
    QVERIFY(!manager.IsOverLimit());
}

void TestcMemManager::fullAndOverLimit_data()
{
    QTest::addColumn<quint64>("useKiB");
    QTest::addColumn<unsigned>("limit");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("full");

    // 10,000,000 KiB free gives a budget of 9,000,000 KiB.
    QTest::newRow("a little") << quint64(1000) << 50u << false << false;
    QTest::newRow("exactly half") << quint64(4500000) << 50u << false << false;
    QTest::newRow("just over half") << quint64(4500001) << 50u << true << false;
    // The two questions treat equality differently. At 9,000,000 of 9,000,000 KiB the use is 100
    // percent, which is full but not over a limit of 100, as over means strictly more.
    QTest::newRow("exactly the budget") << quint64(9000000) << 100u << false << true;
    QTest::newRow("beyond the budget") << quint64(12000000) << 100u << true << true;
}

void TestcMemManager::fullAndOverLimit()
{
    QFETCH(quint64, useKiB);
    QFETCH(unsigned, limit);
    QFETCH(bool, over);
    QFETCH(bool, full);

    FakeMemory memory(10000000 * KiB, 10000000 * KiB, KiB, KiB);
    cMemManager manager;
    QCOMPARE(manager.BudgetKiB(), quint64(9000000));
    manager.SetLimitPercent(limit);
    // The use is read afresh at every question.
    memory.setUse(useKiB * KiB);
    QCOMPARE(manager.IsOverLimit(), over);
    QCOMPARE(manager.IsFull(), full);
    QCOMPARE(manager.usagePercent(), double(useKiB) * 100.0 / 9000000.0);
}

void TestcMemManager::residentSetWhenNoAnonymousFigure()
{
    FakeMemory memory(8 * GiB, 8 * GiB, 0, 300 * KiB * KiB);
    cMemManager manager;
    // With an anonymous figure of 0 the manager falls back to the resident size, here 300 MiB or
    // 307200 KiB.
    QCOMPARE(manager.WorkingSetKiB(), quint64(300 * KiB));
}

LUMIDEX_TEST_GUILESS_MAIN(TestcMemManager)
#include "TestcMemManager.moc"
