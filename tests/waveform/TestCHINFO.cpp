#include "TestSuites.h"

#include "waveform/core/CHINFO.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

CHINFO sample()
{
    CHINFO c{};
    std::strcpy(c.szLabelName, "BUS_SPMI");
    c.iLabelType = LABEL_DECODE;
    c.iChCount = 2;
    c.iColorIdx = 10;
    c.iHeight = 80;
    c.iDecodeIdx = 3;
    std::strcpy(c.szDecodeName, "SPMI");
    c.iValueType = 4;
    c.u32Flags = 0x82;
    c.u64VoltPerDiv = 5000000000ull;
    c.iDsoOffset = -100;
    return c;
}

void compare(const CHINFO &a, const CHINFO &b, bool withDecodeIndex)
{
    QCOMPARE(QByteArray(a.szLabelName), QByteArray(b.szLabelName));
    QCOMPARE(QByteArray(a.szDecodeName), QByteArray(b.szDecodeName));
    QCOMPARE(a.iLabelType, b.iLabelType);
    QCOMPARE(a.iChCount, b.iChCount);
    QCOMPARE(a.iColorIdx, b.iColorIdx);
    QCOMPARE(a.iHeight, b.iHeight);
    if (withDecodeIndex)
        QCOMPARE(a.iDecodeIdx, b.iDecodeIdx);
    QCOMPARE(a.iValueType, b.iValueType);
    QCOMPARE(a.u32Flags, b.u32Flags);
    QCOMPARE(a.u64VoltPerDiv, b.u64VoltPerDiv);
    QCOMPARE(a.iDsoOffset, b.iDsoOffset);
}

} // namespace

class TestCHINFO : public QObject
{
    Q_OBJECT

private slots:
    void fileFormLayout();
    void fileAndRawFormsReadBackAlike();
    void rawFormOfTheOtherBuild();
    void longNamesStayTerminated();
};

void TestCHINFO::fileFormLayout()
{
    char rec[ChInfoFileForm::Size];
    ChInfoFileForm::Write(sample(), rec);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 0), 2);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 4), 2);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 8), 10);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 12), 80);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 16), 3);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 20), 4);
    QCOMPARE(qFromLittleEndian<quint32>(rec + 24), quint32(0x82));
    QCOMPARE(qFromLittleEndian<qint32>(rec + 28), 0);
    QCOMPARE(qFromLittleEndian<quint64>(rec + 32), quint64(5000000000ull));
    QCOMPARE(qFromLittleEndian<qint32>(rec + 40), -100);
    QCOMPARE(qFromLittleEndian<qint32>(rec + 44), 0);
    QCOMPARE(QByteArray(rec + 48), QByteArray("SPMI"));
    QCOMPARE(QByteArray(rec + 64), QByteArray("BUS_SPMI"));
}

void TestCHINFO::fileAndRawFormsReadBackAlike()
{
    const CHINFO c = sample();
    char rec[ChInfoFileForm::Size];
    ChInfoFileForm::Write(c, rec);
    CHINFO fromFile;
    ChInfoFileForm::Read(rec, fromFile);
    CHINFO fromRaw;
    QVERIFY(ReadChInfoRawRecord(reinterpret_cast<const char *>(&c), sizeof c, fromRaw));
    compare(fromFile, c, true);
    compare(fromRaw, fromFile, true);
    QVERIFY(!fromFile.piChList && !fromRaw.piChList);
}

void TestCHINFO::rawFormOfTheOtherBuild()
{
    // The 104-byte record of the 32-bit build, as such a build writes it.
    char rec[104] = {};
    std::strcpy(rec, "CH-05");
    qToLittleEndian<qint32>(LABEL_CHANNEL, rec + 32);
    qToLittleEndian<qint32>(1, rec + 36);
    qToLittleEndian<qint32>(7, rec + 44);
    qToLittleEndian<qint32>(25, rec + 48);
    qToLittleEndian<qint32>(-1, rec + 52);
    qToLittleEndian<qint32>(2, rec + 72);
    qToLittleEndian<quint32>(1, rec + 76);
    qToLittleEndian<quint64>(2000, rec + 80);
    qToLittleEndian<qint32>(30, rec + 88);
    CHINFO c;
    QVERIFY(ReadChInfoRawRecord(rec, 104, c));
    QCOMPARE(QByteArray(c.szLabelName), QByteArray("CH-05"));
    QCOMPARE(c.iColorIdx, 7);
    QCOMPARE(c.iHeight, 25);
    QCOMPARE(c.iDecodeIdx, -1);
    QCOMPARE(c.iValueType, 2);
    QCOMPARE(c.u32Flags, quint32(1));
    QCOMPARE(c.u64VoltPerDiv, quint64(2000));
    QCOMPARE(c.iDsoOffset, 30);
    QVERIFY(!ReadChInfoRawRecord(rec, 96, c));
}

void TestCHINFO::longNamesStayTerminated()
{
    char rec[ChInfoFileForm::Size];
    std::memset(rec, 'x', sizeof rec);
    CHINFO c;
    ChInfoFileForm::Read(rec, c);
    QCOMPARE(int(std::strlen(c.szLabelName)), 31);
    QCOMPARE(int(std::strlen(c.szDecodeName)), 15);
}

LUMIDEX_TEST_APPLESS_MAIN(TestCHINFO)
#include "TestCHINFO.moc"
