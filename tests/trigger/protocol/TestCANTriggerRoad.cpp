// The CAN trigger on the trigger menu: the controller's calls around its
// dialog and the 359-byte block it sends, a cancelled dialog, the
// re-apply's mapping report and block, and the record of a page converted
// from a CAN protocol capture.

#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "protocol/can/core/CANLayout.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/can/ui/CAN_Trigger.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ClauseArea;

namespace {

// This is not a device call. RunMenu inserts it where the dialog opened, so a single list
// comparison covers the calls before and after the dialog as well as their order.
constexpr char kDialog[] = "DIALOG";

QStringList CanMode()
{
    return TriggerRoadFixture::ModeCalls(640);
}

const QStringList kTrigInOff = TriggerRoadFixture::TrigInOff();
const QStringList kModesOn = TriggerRoadFixture::ModesOn();
const QStringList kDialogCalls{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)", kDialog};
const QStringList kSend = TriggerRoadFixture::SendCalls(0, 359);

} // namespace

class TestCANTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void init();
    void cleanup();

    void menuSendsTheBlock();
    void cancelKeepsTheRecordByteForByte();
    void convertedPagesCarryTheRecord_data();
    void convertedPagesCarryTheRecord();

private:
    QStringList Log() const;
    // Runs the menu's CAN entry; the dialog is handled by `drive`.
    QStringList RunMenu(const std::function<void(CAN_Trigger *)> &drive);

    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
    // These references bind to members of m_road, so they follow each Start and Stop without being
    // assigned again; m_road has to stay declared above them.
    std::unique_ptr<KDN_LaCapture> &m_capture = m_road.capture;
    std::unique_ptr<FakeLaCapturePage> &m_page = m_road.page;
};

void TestCANTriggerRoad::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    RegisterProtocolTriggerFamilies();
}

void TestCANTriggerRoad::init()
{
    QVERIFY(m_road.Start(m_standIn));
}

void TestCANTriggerRoad::cleanup()
{
    m_road.Stop();
}

QStringList TestCANTriggerRoad::Log() const
{
    return m_road.Log(m_standIn);
}

QStringList TestCANTriggerRoad::RunMenu(const std::function<void(CAN_Trigger *)> &drive)
{
    // The log is emptied first because dialogAt below is a count from its start and is then used
    // as an index into Log().
    m_standIn.clearLog();
    int dialogAt = -1;
    onNextModalOf<CAN_Trigger>([&](CAN_Trigger *dialog) {
        // The position is taken before `drive` runs, so calls caused by clicking OK land after the
        // marker. If no dialog opens, dialogAt stays -1, no marker is inserted and the callers'
        // comparison fails.
        dialogAt = m_standIn.log().size();
        drive(dialog);
    });
    m_capture->on_TriggerSetting(7, 0);
    QStringList got = Log();
    if (dialogAt >= 0)
        got.insert(dialogAt, QLatin1String(kDialog));
    return got;
}

void TestCANTriggerRoad::menuSendsTheBlock()
{
    m_capture->TriggerRecord().TrigType = 7;
    QString title;
    const QStringList got = RunMenu([&](CAN_Trigger *dialog) {
        // The title is copied here and compared after the run, because a failing QCOMPARE inside
        // the lambda would leave only the lambda, not the test.
        title = dialog->windowTitle();
        dialog->Condition(5)->setChecked(true);
        dialog->RateBox()->setEditText("500K");
        dialog->OkButton()->click();
    });
    QCOMPARE(got,
             CanMode() + kTrigInOff + kModesOn + kDialogCalls + QStringList{"paEnableExtPin(S, 0)"} + kSend);
    QCOMPARE(title, QString("CAN Trigger Settings"));
    // In the bytes checked at 137, 0x20 is the bit of Condition(5), 1 << 5. The pairs after it are
    // little-endian: 90 01 is 0x0190 = 400 and C8 00 is 200.
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(sent.size(), 359);
    QCOMPARE(sent, m_capture->DeviceTrigBlock());
    // 200 MHz at 500 kbit/s: 400 and 200 samples.
    QCOMPARE(sent.mid(137, 6), QByteArray("\x20\x00\x90\x01\xC8\x00", 6));
    const TrigRecord &record = m_capture->TriggerRecord();
    QVERIFY(record.Flags & TrigRecord::kFilled);
    QCOMPARE(record.CodeWord, CANTriggerLayout::kCodeWord);

    // The page reopened: its stored record re-applied without a dialog
    // sends the same bytes and names the CAN port's channel.
    auto reopened = std::make_unique<KDN_LaCapture>(m_page.get(), m_road.timing.get());
    reopened->setVMIndex(m_page->slot);
    reopened->TriggerRecord() = record;
    QSignalSpy mapping(reopened.get(), &KDN_LaCapture::sig_UpdateMappingPort);
    m_standIn.clearLog();
    reopened->ApplyTriggerSettings(false);
    // The order differs from the menu's: paEnableExtPin comes before the modes are switched on,
    // not after the dialog, and there are no paGetInfo calls.
    QCOMPARE(Log(), CanMode() + kTrigInOff + QStringList{"paEnableExtPin(S, 0)"} + kModesOn + kSend);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), sent);
    QCOMPARE(mapping.count(), 1);
    QCOMPARE(mapping.last().at(0).toBool(), false);
    QCOMPARE(mapping.last().at(1).toStringList(), QStringList{"CAN (CH15)"});
    QCOMPARE(mapping.last().at(2).toInt(), 15);
}

void TestCANTriggerRoad::cancelKeepsTheRecordByteForByte()
{
    m_capture->TriggerRecord().TrigType = 7;
    // Accepting the dialog once fills the record, so the cancelled run has real contents to
    // preserve. The call list of this run is not needed.
    RunMenu([](CAN_Trigger *dialog) { dialog->OkButton()->click(); });
    const TrigRecord before = m_capture->TriggerRecord();
    const QStringList got = RunMenu([](CAN_Trigger *dialog) {
        dialog->Condition(1)->setChecked(true);
        dialog->LineRadio(1)->click();
        dialog->RateBox()->setEditText("1M");
        dialog->CancelButton()->click();
    });
    QCOMPARE(got, CanMode() + kTrigInOff + kModesOn + kDialogCalls);
    // Comparing the raw kSize bytes also catches a change in parts of the record that have no
    // named member.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&m_capture->TriggerRecord()), TrigRecord::kSize),
             QByteArray(reinterpret_cast<const char *>(&before), TrigRecord::kSize));
}

void TestCANTriggerRoad::convertedPagesCarryTheRecord_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<quint32>("channel");
    QTest::addColumn<quint32>("bitRate");
    QTest::addColumn<int>("port");
    QByteArray block(CANLayout::kParamSize, '\0');
    // The bit rate is a little-endian 32-bit value at offset 24, so a block shorter than 28 bytes
    // cannot supply it.
    qToLittleEndian<qint32>(250000, block.data() + 24);
    QTest::newRow("analyzer channel") << block << QVector<int>{6} << 6u << 250000u << 0;
    QByteArray port = block;
    // Byte 8 selects the CAN port: the channel list still says 6, but the record must hold channel
    // 15 and port flag 1.
    port[8] = 1;
    QTest::newRow("CAN port") << port << QVector<int>{6} << 15u << 250000u << 1;
    // Ten bytes reach the port byte but not the bit rate, so the rate reads 0; with no channel
    // list the channel is 0 too.
    QTest::newRow("short block, no channels") << QByteArray(10, '\0') << QVector<int>() << 0u << 0u << 0;
}

void TestCANTriggerRoad::convertedPagesCarryTheRecord()
{
    QFETCH(QByteArray, settings);
    QFETCH(QVector<int>, channels);
    QFETCH(quint32, channel);
    QFETCH(quint32, bitRate);
    QFETCH(int, port);
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, 1640, ProtocolTriggerRecord::Setup::FromBlock(settings, channels));
    const quint8 *b = Bytes(record);
    QCOMPARE(record.TrigType, 7);
    QCOMPARE(record.Flags & 3u, 3u);
    QCOMPARE(record.RecordSize, quint16(TrigRecord::kSize));
    QCOMPARE(record.SampleRate, quint64(200000000));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(200000000));
    QCOMPARE(int(b[CANTriggerLayout::kConditions]), 0x20);
    QCOMPARE(ReadU32(b + CANTriggerLayout::kChannel), channel);
    QCOMPARE(ReadU32(b + CANTriggerLayout::kBitRate), bitRate);
    QCOMPARE(int(b[CANTriggerLayout::kPortFlag]), port);
    // This stays 0 in every row, the CAN port row included, where only kPortFlag becomes 1.
    QCOMPARE(int(b[CANTriggerLayout::kProtocolPort]), 0);
    // The converted record opens with its contents, not the defaults.
    CAN_Trigger dialog(&record, 0, 16, nullptr);
    QVERIFY(dialog.Condition(5)->isChecked());
    QCOMPARE(dialog.RateBox()->Rate(), bitRate);
}

LUMIDEX_TEST_MAIN(TestCANTriggerRoad)
#include "TestCANTriggerRoad.moc"
