/*
 * Tests the memory figures in layers: the two parsers on fixed text, the address space arithmetic
 * on plain numbers, and finally the queries on the running process. The parsers yield
 * PhysicalMemory and ProcessMemory, which combineMemoryStatus joins into one MemoryStatus that is
 * valid only if both parts are. Damaged input must come out as invalid with zero figures, not as a
 * half-filled result. The last test swaps the live figures for fakes, which stay in force for
 * later queries until they are reset with nullptr.
 */
#include "TestSuites.h"

#include "platform/MemoryStatus.h"

#include <QtTest>

using namespace platform;

namespace {

const quint64 KiB = 1024;
// The cast comes before the shift so that products such as 16 * GiB are computed in 64 bits and
// have the type the quint64 columns expect.
const quint64 GiB = quint64(1) << 30;

// MemFree differs from MemAvailable, so reading the wrong key shows up, and HugePages_Total has no
// unit, which must not spoil the rest.
const char goodMemInfo[] = "MemTotal:       16303412 kB\n"
                           "MemFree:         1021884 kB\n"
                           "MemAvailable:    9876543 kB\n"
                           "Buffers:          345678 kB\n"
                           "HugePages_Total:       0\n";

// Uses the tabs and padding of the real file. VmPeak sits next to VmSize with another value, and
// RssAnon plus RssFile make up VmRSS: 10240 + 30720 = 40960.
const char goodStatus[] = "Name:\tTestMemoryStatus\n"
                          "VmPeak:\t  300000 kB\n"
                          "VmSize:\t  262144 kB\n"
                          "VmRSS:\t   40960 kB\n"
                          "RssAnon:\t   10240 kB\n"
                          "RssFile:\t   30720 kB\n";

} // namespace

class TestMemoryStatus : public QObject
{
    Q_OBJECT

private slots:
    void parseMemInfo_data();
    void parseMemInfo();
    void parseProcessStatus_data();
    void parseProcessStatus();
    void addressSpaceLimit_data();
    void addressSpaceLimit();
    void combine_data();
    void combine();
    void realFiguresAreSane();
    void overrideReplacesAndRestores();
};

void TestMemoryStatus::parseMemInfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("available");

    QTest::newRow("kernel text") << QByteArray(goodMemInfo) << true << 16303412 * KiB << 9876543 * KiB;
    QTest::newRow("keys in any order")
        << QByteArray("MemAvailable: 5 kB\nMemTotal: 7 kB\n") << true << 7 * KiB << 5 * KiB;
    // The unit is complete, so the missing newline does no harm. Available equal to total is the
    // highest value still accepted; one more, as in "available above total", is refused.
    QTest::newRow("no final newline")
        << QByteArray("MemTotal: 8 kB\nMemAvailable: 8 kB") << true << 8 * KiB << 8 * KiB;
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0);
    // The length is passed because the text holds a zero byte; without it QByteArray would stop
    // after three bytes.
    QTest::newRow("binary garbage") << QByteArray("\x01\xff:\x00:kB\n", 8) << false << quint64(0)
                                    << quint64(0);
    // MemFree must not stand in for the missing figure.
    QTest::newRow("no MemAvailable") << QByteArray("MemTotal: 16303412 kB\nMemFree: 1021884 kB\n") << false
                                     << quint64(0) << quint64(0);
    QTest::newRow("no MemTotal") << QByteArray("MemAvailable: 5 kB\n") << false << quint64(0) << quint64(0);
    QTest::newRow("similar key only")
        << QByteArray("MemTotalX: 7 kB\nMemAvailable: 5 kB\n") << false << quint64(0) << quint64(0);
    QTest::newRow("garbage number") << QByteArray("MemTotal: 16a3 kB\nMemAvailable: 5 kB\n") << false
                                    << quint64(0) << quint64(0);
    QTest::newRow("negative number") << QByteArray("MemTotal: -16 kB\nMemAvailable: 5 kB\n") << false
                                     << quint64(0) << quint64(0);
    QTest::newRow("overflowing number")
        << QByteArray("MemTotal: 99999999999999999999999 kB\nMemAvailable: 5 kB\n") << false << quint64(0)
        << quint64(0);
    // The number itself fits 64 bits, but 18014398509481984 is 2^54, and times 1024 it becomes
    // 2^64, which would wrap to 0.
    QTest::newRow("bytes would overflow")
        << QByteArray("MemTotal: 18014398509481984 kB\nMemAvailable: 5 kB\n") << false << quint64(0)
        << quint64(0);
    // Without the unit there is no telling whether 98 is the whole number or the start of a longer
    // one.
    QTest::newRow("cut before unit") << QByteArray("MemTotal: 16303412 kB\nMemAvailable: 98") << false
                                     << quint64(0) << quint64(0);
    QTest::newRow("other unit") << QByteArray("MemTotal: 16 MB\nMemAvailable: 5 kB\n") << false << quint64(0)
                                << quint64(0);
    QTest::newRow("available above total")
        << QByteArray("MemTotal: 5 kB\nMemAvailable: 6 kB\n") << false << quint64(0) << quint64(0);
    QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << false << quint64(0)
                                << quint64(0);
}

void TestMemoryStatus::parseMemInfo()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    // The qualifier is needed: inside the class, the test function of the same name hides the free
    // function.
    const PhysicalMemory memory = platform::parseMemInfo(text);
    QCOMPARE(memory.valid, valid);
    QTEST(memory.totalBytes, "total");
    QTEST(memory.availableBytes, "available");
}

void TestMemoryStatus::parseProcessStatus_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("resident");
    QTest::addColumn<quint64>("anon");
    QTest::addColumn<quint64>("size");

    QTest::newRow("kernel text") << QByteArray(goodStatus) << true << 40960 * KiB << 10240 * KiB
                                 << 262144 * KiB;
    // RssAnon is optional. Missing or unreadable, it gives 0 and the result stays valid, while
    // VmRSS and VmSize are both required, as the later rows show.
    QTest::newRow("old kernel without RssAnon")
        << QByteArray("VmSize:\t 100 kB\nVmRSS:\t 50 kB\n") << true << 50 * KiB << quint64(0) << 100 * KiB;
    QTest::newRow("damaged RssAnon") << QByteArray("VmSize: 100 kB\nVmRSS: 50 kB\nRssAnon: x kB\n") << true
                                     << 50 * KiB << quint64(0) << 100 * KiB;
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("no VmRSS") << QByteArray("VmSize: 100 kB\nRssAnon: 5 kB\n") << false << quint64(0)
                              << quint64(0) << quint64(0);
    QTest::newRow("garbage VmSize") << QByteArray("VmSize: 1e5 kB\nVmRSS: 50 kB\n") << false << quint64(0)
                                    << quint64(0) << quint64(0);
    // The first 40 bytes end inside the VmPeak line, so neither VmSize nor VmRSS is left.
    QTest::newRow("truncated") << QByteArray(goodStatus).left(40) << false << quint64(0) << quint64(0)
                               << quint64(0);
}

void TestMemoryStatus::parseProcessStatus()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const ProcessMemory process = platform::parseProcessStatus(text);
    QCOMPARE(process.valid, valid);
    QTEST(process.residentBytes, "resident");
    QTEST(process.anonResidentBytes, "anon");
    QTEST(process.virtualBytes, "size");
}

void TestMemoryStatus::addressSpaceLimit_data()
{
    QTest::addColumn<bool>("process64");
    QTest::addColumn<bool>("kernel64");
    QTest::addColumn<quint64>("rlimit");
    QTest::addColumn<quint64>("limit");

    // An rlimit of 0 means that none is set. A 64-bit kernel leaves a 32-bit process the full 4
    // GiB, while a 32-bit one usually keeps the top 1 GiB for itself.
    QTest::newRow("32-bit on 64-bit kernel") << false << true << quint64(0) << 4 * GiB;
    QTest::newRow("32-bit on 32-bit kernel") << false << false << quint64(0) << 3 * GiB;
    QTest::newRow("32-bit, lower rlimit") << false << true << 2 * GiB << 2 * GiB;
    // The smaller bound wins: 8 GiB cannot raise the 4 GiB a 32-bit process can address, whereas
    // the 2 GiB in the row above lowers it.
    QTest::newRow("32-bit, higher rlimit") << false << true << 8 * GiB << 4 * GiB;
    QTest::newRow("64-bit") << true << true << quint64(0) << (quint64(1) << 47);
    QTest::newRow("64-bit, rlimit") << true << true << 16 * GiB << 16 * GiB;
}

void TestMemoryStatus::addressSpaceLimit()
{
    QFETCH(bool, process64);
    QFETCH(bool, kernel64);
    QFETCH(quint64, rlimit);
    QTEST(platform::addressSpaceLimit(process64, kernel64, rlimit), "limit");
}

void TestMemoryStatus::combine_data()
{
    QTest::addColumn<bool>("physicalValid");
    QTest::addColumn<bool>("processValid");
    QTest::addColumn<quint64>("mapped");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("freeSpace");

    // combine passes a limit of 4 GiB, so 1 GiB mapped leaves 3 GiB.
    QTest::newRow("both valid") << true << true << 1 * GiB << true << 3 * GiB;
    // 4 GiB minus 5 GiB would wrap to a huge unsigned value; the result has to stop at 0 and still
    // count as valid.
    QTest::newRow("mapped beyond the limit") << true << true << 5 * GiB << true << quint64(0);
    QTest::newRow("meminfo unreadable") << false << true << 1 * GiB << false << quint64(0);
    QTest::newRow("status unreadable") << true << false << 1 * GiB << false << quint64(0);
}

void TestMemoryStatus::combine()
{
    QFETCH(bool, physicalValid);
    QFETCH(bool, processValid);
    QFETCH(quint64, mapped);
    QFETCH(bool, valid);
    // These are filled by position, so the order of the fields matters. The sizes 8, 6 and 4 GiB
    // all differ, which exposes a mix-up in the combined status.
    const PhysicalMemory physical{8 * GiB, 6 * GiB, physicalValid};
    const ProcessMemory process{GiB / 2, GiB / 4, mapped, processValid};
    const MemoryStatus status = combineMemoryStatus(physical, process, 4 * GiB);
    QCOMPARE(status.valid, valid);
    QTEST(status.availableAddressSpace, "freeSpace");
    if (valid) {
        QCOMPARE(status.totalPhysical, 8 * GiB);
        QCOMPARE(status.availablePhysical, 6 * GiB);
        QCOMPARE(status.totalAddressSpace, 4 * GiB);
    } else {
        QCOMPARE(status.totalPhysical, quint64(0));
    }
}

void TestMemoryStatus::realFiguresAreSane()
{
    const MemoryStatus status = queryMemoryStatus();
    QVERIFY(status.valid);
    QVERIFY(status.totalPhysical > 0);
    QVERIFY(status.availablePhysical <= status.totalPhysical);
    QVERIFY(status.availableAddressSpace > 0);
    QVERIFY(status.availableAddressSpace < status.totalAddressSpace);
    if (sizeof(void *) == 4)
        QVERIFY(status.totalAddressSpace <= 4 * GiB);

    const quint64 resident = processResidentBytes();
    QVERIFY(resident > 0);
    QVERIFY(processAnonResidentBytes() <= resident);
    // Total minus available is the mapped size, and resident pages are part of it. The strict
    // comparison above makes sure that this subtraction does not wrap.
    QVERIFY(resident <= status.totalAddressSpace - status.availableAddressSpace);
}

void TestMemoryStatus::overrideReplacesAndRestores()
{
    MemoryStatus fake{8 * GiB, 8 * GiB, 4 * GiB, GiB, true};
    setMemoryStatusOverride(&fake);
    fake.availablePhysical = 0; // the override holds its own copy
    const MemoryStatus seen = queryMemoryStatus();
    QCOMPARE(seen.availablePhysical, 8 * GiB);
    QCOMPARE(seen.availableAddressSpace, GiB);

    const ProcessMemory fakeProcess{123 * KiB, 100 * KiB, 456 * KiB, true};
    setProcessMemoryOverride(&fakeProcess);
    // Comes from the process override, which is separate from the status override set above.
    QCOMPARE(processResidentBytes(), 123 * KiB);
    QCOMPARE(processAnonResidentBytes(), 100 * KiB);

    setMemoryStatusOverride(nullptr);
    setProcessMemoryOverride(nullptr);
    // The live values are not known beforehand, so it is enough that they differ from the fakes.
    QVERIFY(queryMemoryStatus().availableAddressSpace != GiB);
    QVERIFY(processResidentBytes() != 123 * KiB);
}

LUMIDEX_TEST_GUILESS_MAIN(TestMemoryStatus)
#include "TestMemoryStatus.moc"
