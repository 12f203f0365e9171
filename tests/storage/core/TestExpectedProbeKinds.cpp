/*
 * Checks which probe kind is expected in each slot, first from separate arguments and then from a
 * stored parameter block. The first table runs ExpectedProbeKinds on a four-entry result, of which
 * only entries 0 and 1, slots A and B, may hold a kind. The second writes the probe fields into a
 * zeroed byte block and asks ExpectedProbeKindOfBlock for one port at a time. Both expect -1 where
 * no probe belongs, including ports outside the two slots.
 */
#include "TestSuites.h"

#include "storage/core/ExpectedProbeKinds.h"

#include <QtEndian>
#include <QtTest>

// The probe kinds a storage protocol expects in slots A and B (-1 none,
// 0 LA leads, 1 eMMC, 2 NAND, 3 UHS-II, 4 SD probe), from its arguments and
// from the probe fields of a stored parameter block.
class TestExpectedProbeKinds : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        // The values in a row follow this column order. The two decode pages are neighbours of the
        // same type, so swapping them would still compile.
        QTest::addColumn<int>("protocolId");
        QTest::addColumn<bool>("defaultProbe");
        QTest::addColumn<int>("primaryIndex");
        QTest::addColumn<bool>("secondaryOn");
        QTest::addColumn<int>("secondaryChoice");
        QTest::addColumn<int>("emmcPage");
        QTest::addColumn<int>("sdPage");
        QTest::addColumn<bool>("nandOnSlotB");
        QTest::addColumn<int>("slotA");
        QTest::addColumn<int>("slotB");
        // UHS-II takes its probe in slot B whatever else is set.
        QTest::newRow("330") << 330 << false << 1 << true << 0 << 1 << 1 << true << -1 << 3;
        QTest::newRow("600 expects nothing") << 600 << true << 0 << true << 0 << 0 << 0 << true << -1 << -1;
        // The default probe flag overrides the primary index: index 1 alone would mean LA leads on
        // slot A, as two rows further down. Without the flag, index 0 is the probe itself, 1 and 2
        // are LA leads on A and B, and 3 gives nothing.
        QTest::newRow("310 default probe") << 310 << true << 1 << false << 0 << 0 << 0 << false << -1 << 1;
        QTest::newRow("310 probe page") << 310 << false << 0 << false << 0 << 0 << 0 << false << -1 << 1;
        QTest::newRow("310 LA leads on A") << 310 << false << 1 << false << 0 << 0 << 0 << false << 0 << -1;
        QTest::newRow("310 LA leads on B") << 310 << false << 2 << false << 0 << 0 << 0 << false << -1 << 0;
        QTest::newRow("310 unknown page") << 310 << false << 3 << false << 0 << 0 << 0 << false << -1 << -1;
        QTest::newRow("1340 default probe") << 1340 << true << 2 << false << 0 << 0 << 0 << false << -1 << 4;
        // The secondary decode is switched on here and changes nothing; in this table it matters
        // for 320 and 1320 only.
        QTest::newRow("340 LA leads on A") << 340 << false << 1 << true << 0 << 0 << 0 << false << 0 << -1;
        QTest::newRow("1330 as reported") << 1330 << false << 0 << false << 0 << 0 << 0 << false << -1 << 3;
        QTest::newRow("320 default probe") << 320 << true << 0 << false << 0 << 0 << 0 << false << -1 << 2;
        // For 320 without the default probe, nandOnSlotB decides first. When it is false, slot A
        // gets LA leads; when it is true, the primary index names the slot that gets the NAND
        // probe, 0 for A and 1 for B, and other values leave both empty.
        QTest::newRow("320 custom on A") << 320 << false << 1 << false << 0 << 0 << 0 << false << 0 << -1;
        QTest::newRow("320 custom on B") << 320 << false << 1 << false << 0 << 0 << 0 << true << -1 << 2;
        QTest::newRow("320 custom on B, index past the ports")
            << 320 << false << 7 << false << 0 << 0 << 0 << true << -1 << -1;
        // A stored index of 2 or 3 once wrote entries the probe check never
        // reads; only the two slots are written.
        QTest::newRow("320 custom on B, index 2") << 320 << false << 2 << false << 0 << 0 << 0 << true << -1 << -1;
        QTest::newRow("320 custom on B, index 0") << 320 << false << 0 << false << 0 << 0 << 0 << true << 2 << -1;
        // Choice 0 is SD and reads sdPage, choice 1 is eMMC and reads emmcPage. The page not in
        // use is set to 2 here, so reading the wrong one would put LA leads on slot B instead of
        // the probe.
        QTest::newRow("320 + SD decode on its probe")
            << 320 << false << 1 << true << 0 << 2 << 0 << false << 0 << 4;
        QTest::newRow("320 + eMMC decode on its probe")
            << 320 << false << 1 << true << 1 << 0 << 2 << false << 0 << 1;
        QTest::newRow("320 + SD decode, LA leads on A")
            << 320 << true << 0 << true << 0 << 0 << 1 << false << 0 << 2;
        // The secondary is applied after the primary: the default NAND probe would put 2 in slot
        // B, and the LA leads of page 2 replace it with 0.
        QTest::newRow("320 + eMMC decode, LA leads on B")
            << 1320 << true << 0 << true << 1 << 2 << 0 << false << -1 << 0;
        // A choice other than 0 and 1 leaves the primary result as it is.
        QTest::newRow("320 + another secondary")
            << 320 << true << 0 << true << 2 << 0 << 0 << false << -1 << 2;
        QTest::newRow("320 secondary off") << 320 << false << 1 << false << 0 << 0 << 0 << true << -1 << 2;
    }
    void kinds()
    {
        QFETCH(int, protocolId);
        QFETCH(bool, defaultProbe);
        QFETCH(int, primaryIndex);
        QFETCH(bool, secondaryOn);
        QFETCH(int, secondaryChoice);
        QFETCH(int, emmcPage);
        QFETCH(int, sdPage);
        QFETCH(bool, nandOnSlotB);
        QFETCH(int, slotA);
        QFETCH(int, slotB);
        // 7 is no probe kind, so an entry that the function fails to write shows up in the
        // comparisons, the two spare ones included.
        qint32 result[4] = {7, 7, 7, 7};
        ExpectedProbeKinds(protocolId, defaultProbe, primaryIndex, secondaryOn, secondaryChoice, emmcPage,
                           sdPage, result, nandOnSlotB);
        QCOMPARE(result[0], slotA);
        QCOMPARE(result[1], slotB);
        QCOMPARE(result[2], -1);
        QCOMPARE(result[3], -1);
    }

    // The block's probe fields: default probe byte 240, primary index 244,
    // secondary on 248, secondary choice 252; the decode pages read as 0.
    void kindOfBlock_data()
    {
        QTest::addColumn<int>("protocolId");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("defaultProbe");
        QTest::addColumn<qint32>("primaryIndex");
        QTest::addColumn<int>("secondaryOn");
        QTest::addColumn<qint32>("secondaryChoice");
        QTest::addColumn<QVector<int>>("ports"); // ports 0-3, then port 4
        QTest::newRow("SD 3.0, its probe")
            << 1340 << 15816 << 1 << 0 << 0 << 0 << QVector<int>{-1, 4, -1, -1, -1};
        QTest::newRow("SD 3.0, any non-zero byte")
            << 1340 << 400 << 0x80 << 1 << 0 << 0 << QVector<int>{-1, 4, -1, -1, -1};
        QTest::newRow("SD 3.0, LA leads on B")
            << 1340 << 400 << 0 << 2 << 0 << 0 << QVector<int>{-1, 0, -1, -1, -1};
        // With both pages read as 0, the SD decode uses its own probe: custom NAND gives 0 on slot
        // A and the decode gives 4 on slot B.
        QTest::newRow("NAND + SD decode")
            << 1320 << 400 << 0 << 1 << 1 << 0 << QVector<int>{0, 4, -1, -1, -1};
        // The last field takes bytes 252-255, so 256 bytes is the least that holds them all. At
        // 255 even the default probe flag, which is still present, is not used.
        QTest::newRow("block too short for the fields")
            << 1340 << 255 << 1 << 0 << 0 << 0 << QVector<int>{-1, -1, -1, -1, -1};
        QTest::newRow("a bus of its own")
            << 1992 << 400 << 1 << 0 << 0 << 0 << QVector<int>{-1, -1, -1, -1, -1};
    }
    void kindOfBlock()
    {
        QFETCH(int, protocolId);
        QFETCH(int, size);
        QFETCH(int, defaultProbe);
        QFETCH(qint32, primaryIndex);
        QFETCH(int, secondaryOn);
        QFETCH(qint32, secondaryChoice);
        QFETCH(QVector<int>, ports);
        // The buffer has at least 256 bytes while the fields are written, so the short case stays
        // within bounds; truncate then cuts it to the size under test.
        QByteArray block(qMax(size, 256), '\0');
        block[240] = char(defaultProbe);
        qToLittleEndian<qint32>(primaryIndex, block.data() + 244);
        block[248] = char(secondaryOn);
        qToLittleEndian<qint32>(secondaryChoice, block.data() + 252);
        block.truncate(size);
        QVector<int> got;
        // Port 4 lies one past the four result entries, and port -1 below covers the other end.
        for (int port = 0; port < 5; ++port)
            got << ExpectedProbeKindOfBlock(protocolId, port, block);
        QCOMPARE(got, ports);
        QCOMPARE(ExpectedProbeKindOfBlock(protocolId, -1, block), -1);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestExpectedProbeKinds)
#include "TestExpectedProbeKinds.moc"
