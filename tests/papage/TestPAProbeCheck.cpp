// The probe check before a PA capture, against detected probe kinds.

#include "TestSuites.h"

#include "device/core/ProbeKinds.h"
#include "papage/core/PAProbeCheck.h"

#include <QtTest>

// Runs PAProbeCheck with the probe detection replaced by a function that hands back a prepared
// list of kinds. A row gives the expected kind and threshold of each used port, which go in
// through SetExpectedProbe before Check is called; the result, the code and the message are then
// read from the checker. The last test leaves the replacement out and uses a slot for which the
// check passes at once.
class TestPAProbeCheck : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QVector<int>>("expected"); // kind, threshold per used port
        QTest::addColumn<QVector<int>>("detected");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        using namespace ProbeKinds;
        // The match is not symmetric: an SD4.0 probe serves where SD3.0 is selected, but the next
        // row refuses the reverse.
        QTest::newRow("SD3.0 takes SD4.0") << QVector<int>{Sd30, 1800} << QVector<int>{Sd40, None, None, None} << true
                                           << 0 << QString();
        QTest::newRow("SD4.0 refuses SD3.0")
            << QVector<int>{Sd40, 1800} << QVector<int>{Sd30, None, None, None} << false << 1
            << QStringLiteral("Selected Probe type not detected.\n\n    Select: SD4.0 Probe\n    Detect: SD3.0 Probe\n");
        QTest::newRow("LA takes eMMC") << QVector<int>{La, 1600} << QVector<int>{Emmc, None, None, None} << true << 0
                                       << QString();
        QTest::newRow("LA without probe")
            << QVector<int>{La, 1600} << QVector<int>{None, None, None, None} << false << 1
            << QStringLiteral("Selected Probe type not detected.\n\n    Select: LA Probe\n    Detect: ---\n");
        // The kind matches here, so the refusal comes from the threshold alone: code 3, and no
        // message.
        QTest::newRow("eMMC threshold too high") << QVector<int>{Emmc, 4600} << QVector<int>{Emmc, None, None, None}
                                                 << false << 3 << QString();
        // Port 1 would not match either, but the message names port 0 only.
        QTest::newRow("port 0 ends the check")
            << QVector<int>{Emmc, 100, NandFlash, 100} << QVector<int>{La, None, None, None} << false << 1
            << QStringLiteral("Selected Probe type not detected.\n\n    Select: eMMC Probe\n    Detect: LA Probe\n");
    }
    void check()
    {
        QFETCH(QVector<int>, expected);
        QFETCH(QVector<int>, detected);
        QFETCH(bool, passes);
        QFETCH(int, code);
        QFETCH(QString, message);
        int asked = 0;
        PAProbeCheck checker(true, 0, 3, [&](int, int, QVector<int> *kinds) {
            ++asked;
            *kinds = detected;
            return true;
        });
        // Two numbers make one port: i = 2 sets port 1 from expected[2] and expected[3].
        for (int i = 0; i + 1 < expected.size(); i += 2)
            checker.SetExpectedProbe(i / 2, expected[i], expected[i + 1]);
        QCOMPARE(checker.Check(), passes);
        QCOMPARE(int(checker.Code()), code);
        QCOMPARE(checker.Message(), message);
        // One detection serves all ports, also when two are expected or the check fails.
        QCOMPARE(asked, 1);
    }

    void noDeviceIsNotAsked()
    {
        // The real detection: slot 10 passes without a device call.
        PAProbeCheck checker(true, 10, 3);
        // The threshold of 9999 is above the 4600 refused for eMMC in the table, so a pass shows
        // that nothing was compared.
        checker.SetExpectedProbe(0, ProbeKinds::Emmc, 9999);
        QVERIFY(checker.Check());
        QCOMPARE(int(checker.Code()), 0);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestPAProbeCheck)
#include "TestPAProbeCheck.moc"
