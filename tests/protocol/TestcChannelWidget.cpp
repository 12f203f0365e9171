// The channel panel: rows and connector per port kind, the data-rate input,
// and the live measurement on the stand-in.

#include "TestBusDevice.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/core/cDetectDataRate.h"
#include "protocol/ui/ConnectorView.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Exercises cChannelWidget from its static layout to a live measurement. The layout tests set up a
// panel and read its child widgets by object name, or the marks in the connector's scene. The
// measuring tests first connect a simulated bus device through the shared standIn, then let the
// event loop run until a detector starts and reports. Setup comes before the other panel calls,
// and cleanup() undoes the device binding between tests.
QList<int> Overlays(const cChannelWidget &panel, const QString &kind)
{
    QList<int> channels;
    if (!panel.Connector())
        return channels;
    // A mark carries its kind in data(0) and its channel number in data(1). Other scene items do
    // not match the kind and are skipped.
    for (QGraphicsItem *item : panel.Connector()->Scene()->items()) {
        if (item->data(0).toString() == kind)
            channels << item->data(1).toInt();
    }
    // The scene returns its items in stacking order, so they are sorted to compare with a plain
    // ascending list.
    std::sort(channels.begin(), channels.end());
    return channels;
}

} // namespace

class TestcChannelWidget : public QObject
{
    Q_OBJECT

private slots:
    // If the simulated device could not be set up, this fails and QTest skips all the tests,
    // instead of letting each one fail for an unclear reason.
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanup();
    void channelNameShowsTheFirstSignal_data();
    void channelNameShowsTheFirstSignal();
    void portKinds_data();
    void portKinds();
    void overlaysOfAFourChannelDevice();
    void dataRateInput_data();
    void dataRateInput();
    void noDeviceNoDetector();
    void externalPortMeasuresItsChannel();
    void burstOfChangesStartsOneDetector();
    void measuredRate_data();
    void measuredRate();

private:
    StandInControl standIn;
};

// Runs after the test function has returned, so its local panel and any detector are already gone
// when the device is unbound. Selecting kNoSlot keeps the next test from measuring on a device
// left over from this one.
void TestcChannelWidget::cleanup()
{
    DeviceBindingFixture::Restore(standIn);
    ProtocolModuleTable::SetCurrentDevice(DeviceLib::kNoSlot);
}

void TestcChannelWidget::channelNameShowsTheFirstSignal_data()
{
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one signal") << 1 << false;
    QTest::newRow("two signals") << 2 << true;
}

void TestcChannelWidget::channelNameShowsTheFirstSignal()
{
    QFETCH(int, signalCount);
    QFETCH(bool, shown);
    cChannelWidget panel;
    panel.Setup(16, signalCount, cChannelWidget::LaPortOnly, nullptr, false, false);
    panel.SetSignalLabel(0, QStringLiteral("SDA"));
    panel.SetChannel(0, 3);
    panel.UpdateUI();
    auto *name = panel.findChild<QLabel *>("m_ChName");
    // The panel is not shown on screen, so isVisible() would be false for all its children.
    // isHidden() reports whether the label itself was hidden.
    QCOMPARE(!name->isHidden(), shown);
    if (shown)
        QCOMPARE(name->text(), QStringLiteral("SDA [3]"));
    // Channels count from 0, so 16 of them end at 15.
    QCOMPARE(panel.ChannelSelector(0)->maximum(), 15);
}

void TestcChannelWidget::portKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<bool>("connector");
    QTest::newRow("LA port only") << 0 << false << true;
    // Kind 5 takes away the connector picture but is otherwise the plain LA port, and PortKind()
    // reports it as 0.
    QTest::newRow("no picture") << 5 << false << false;
    QTest::newRow("RS-485 port") << 3 << true << true;
}

void TestcChannelWidget::portKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, buttons);
    QFETCH(bool, connector);
    cChannelWidget panel;
    panel.Setup(16, 2, kind, nullptr, false, false);
    QCOMPARE(!panel.findChild<QRadioButton *>("m_ExtnedPort_Btn")->isHidden(), buttons);
    QCOMPARE(!panel.findChild<QRadioButton *>("m_LA_Port_Btn")->isHidden(), buttons);
    QCOMPARE(!panel.findChild<QGraphicsView *>("m_ConnectorObj")->isHidden(), connector);
    QCOMPARE(panel.Connector() != nullptr, connector);
    QCOMPARE(panel.PortKind(), kind == 5 ? 0 : kind);
}

void TestcChannelWidget::overlaysOfAFourChannelDevice()
{
    cChannelWidget panel;
    panel.Setup(4, 2, cChannelWidget::Rs485Port, nullptr, false, false);
    panel.SetChannel(0, 1);
    panel.SetChannel(1, 2);
    panel.UpdateUI();
    // The connector picture has 16 channels, so a device with four leaves 4 to 15 marked as not
    // available.
    QList<int> missing;
    for (int n = 4; n < 16; ++n)
        missing << n;
    QCOMPARE(Overlays(panel, QStringLiteral("not available")), missing);
    QCOMPARE(Overlays(panel, QStringLiteral("in use")), (QList<int>{1, 2}));
    // A device of 16 channels or more has them all.
    cChannelWidget wide;
    wide.Setup(32, 1, cChannelWidget::Rs485Port, nullptr, false, false);
    wide.UpdateUI();
    QVERIFY(Overlays(wide, QStringLiteral("not available")).isEmpty());
}

void TestcChannelWidget::dataRateInput_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::newRow("mode 0 list") << 0 << false << "19200" << "bps";
    QTest::newRow("mode 0 typed") << 0 << true << "19.2" << "Kbps";
    QTest::newRow("mode 2") << 2 << false << "19.2" << "Kbps";
    // Mode 4 shows half the data rate: 19200 appears as 9.6 Kbps, while DataRate() still returns
    // 19200. Display and stored rate must stay apart.
    QTest::newRow("mode 4") << 4 << false << "9.6" << "Kbps";
}

void TestcChannelWidget::dataRateInput()
{
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    cChannelWidget panel;
    panel.Setup(16, 1, cChannelWidget::LaPortOnly, nullptr, false, false);
    panel.SetDataRateInput(QStringLiteral("Baud Rate:"), typed, mode);
    panel.AddDataRateChoice(QStringLiteral("9600"));
    auto *combo = panel.findChild<QComboBox *>("m_DataRateCombo");
    auto *edit = panel.findChild<QLineEdit *>("m_DataRateEdit");
    // With typed input the offered choice is not added, so the list stays empty.
    QCOMPARE(combo->count(), typed ? 0 : 1);
    // 19200 is not among the choices, which hold just 9600, yet the list input has to show it.
    panel.SetDataRate(19200);
    QCOMPARE(typed ? edit->text() : combo->currentText(), text);
    QCOMPARE(panel.findChild<QLabel *>("m_DataRateNameUnit")->text(), unit);
    QCOMPARE(panel.DataRate(), 19200);
    QVERIFY(!panel.findChild<QPushButton *>("m_GetBitrateBtn")->isHidden());
}

void TestcChannelWidget::noDeviceNoDetector()
{
    ProtocolModuleTable::SetCurrentDevice(DeviceLib::kNoSlot);
    cChannelWidget panel;
    QSignalSpy started(&panel, &cChannelWidget::sig_DetectorStarted);
    panel.Setup(16, 1, cChannelWidget::LaPortOnly, nullptr, false, false);
    // A detector starts some time after Setup, so the test waits to give a wrong start the chance
    // to happen before counting.
    QTest::qWait(400);
    QCOMPARE(started.count(), 0);
    // The return value tells whether a detector was running, so it is false here and true at the
    // end of externalPortMeasuresItsChannel.
    QVERIFY(!panel.StopDataRateDetection());
    QCOMPARE(panel.findChild<QLabel *>("m_Freq")->text(), QStringLiteral("--- KHz"));
}

void TestcChannelWidget::externalPortMeasuresItsChannel()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    // Declared before the panel so that it is destroyed after it, since the panel is given a
    // pointer to it.
    cThresWidget threshold;
    cChannelWidget panel;
    panel.Setup(16, 2, cChannelWidget::CanPort, &threshold, true, false);
    panel.SetChannel(0, 2);
    QSignalSpy started(&panel, &cChannelWidget::sig_DetectorStarted);
    QTRY_VERIFY(started.count() >= 1);
    QVERIFY(panel.Detector());
    // The external CAN port is wired to channel 13, so the 2 set in the selector is ignored and
    // the selector is disabled.
    QCOMPARE(panel.Detector()->Channel(), 13);
    QVERIFY(!panel.ChannelSelector(0)->isEnabled());
    QVERIFY(!panel.SignalLabel(1)->isEnabled());
    // The threshold stays off on a port that has none of its own.
    QVERIFY(!threshold.isEnabled());
    // The LA port: the first selector's channel, at once.
    panel.findChild<QRadioButton *>("m_LA_Port_Btn")->click();
    // No waiting here: changing the port must replace the detector within the click, unlike a
    // channel change, which is delayed.
    QCOMPARE(panel.Detector()->Channel(), 2);
    QVERIFY(panel.ChannelSelector(0)->isEnabled());
    QVERIFY(threshold.isEnabled());
    QVERIFY(panel.StopDataRateDetection());
    QVERIFY(!panel.Detector());
}

void TestcChannelWidget::burstOfChangesStartsOneDetector()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    cChannelWidget panel;
    QSignalSpy started(&panel, &cChannelWidget::sig_DetectorStarted);
    panel.Setup(16, 2, cChannelWidget::LaPortOnly, nullptr, false, false);
    // The start caused by Setup has to be over first, or it would merge with the changes below and
    // the count would be wrong.
    QTRY_COMPARE(started.count(), 1);
    panel.SetChannel(0, 1);
    QTest::qWait(50);
    panel.SetChannel(0, 2);
    QTest::qWait(50);
    panel.SetChannel(0, 0);
    // The changes come 50 ms apart, less than the start delay, so each one puts the pending start
    // off. After the last one a single detector follows, which makes two with the one from Setup,
    // and it measures the last channel set.
    QTest::qWait(600);
    QCOMPARE(started.count(), 2);
    QCOMPARE(panel.Detector()->Channel(), 0);
}

void TestcChannelWidget::measuredRate_data()
{
    QTest::addColumn<int>("trafficChannel");
    QTest::addColumn<int>("measured");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("detect");
    // Two bits make one full period, so 115200 baud is a 57.6 kHz square wave at most. Both
    // numbers are cut to whole thousands, giving 57 and 115.
    QTest::newRow("115200 baud") << 0 << 0 << "57 KHz (115 Kbps)" << "" << true;
    // The traffic runs on channel 4 while channel 1 is measured, so the reading is red and the
    // button that takes over the rate is disabled.
    QTest::newRow("a quiet channel") << 4 << 1 << "--- KHz" << "QLabel { color : red; }" << false;
}

void TestcChannelWidget::measuredRate()
{
    QFETCH(int, trafficChannel);
    QFETCH(int, measured);
    QFETCH(QString, text);
    QFETCH(QString, style);
    QFETCH(bool, detect);
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200(trafficChannel)));
    cChannelWidget panel;
    panel.CaptureChannelBits = TestBusLayout::kLineBit;
    panel.Setup(16, 2, cChannelWidget::LaPortOnly, nullptr, false, false);
    panel.SetDataRateInput(QStringLiteral("Baud Rate:"), false, 0);
    panel.SetChannel(0, measured);
    auto *freq = panel.findChild<QLabel *>("m_Freq");
    auto *button = panel.findChild<QPushButton *>("m_GetBitrateBtn");
    // The first update after the programming decides.
    QTRY_VERIFY_WITH_TIMEOUT(panel.Detector() && panel.Detector()->ShownRate() != 0 &&
                                 freq->text() == text && button->isEnabled() == detect,
                             5000);
    QCOMPARE(freq->styleSheet(), style);
    if (!detect)
        return;
    // The button takes over the full rate of 115200, not the 115 Kbps the label was cut to.
    button->click();
    QCOMPARE(panel.DataRate(), 115200);
}

LUMIDEX_TEST_MAIN(TestcChannelWidget)
#include "TestcChannelWidget.moc"
