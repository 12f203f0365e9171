// The data trigger on the capture controller: a page converted from an SD
// 3.0 or eMMC capture with the data-trigger switch on carries a type 19
// record (the command trigger's type 16 with the switch off); its trigger
// button opens "SD/eMMC Data Trigger Settings" and sends the 504-byte
// block; Cancel leaves the record byte for byte; the hidden rebuild of a
// reopened page sends the same bytes; the block the dialog sent triggers
// a capture where its pattern is on the bus.

#include "ClauseCaptureRun.h"
#include "ModalDriver.h"
#include "SDParamBlockFixture.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/storage/sd/core/SDDataTriggerLayout.h"
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"
#include "trigger/storage/sd/ui/SD_Data_Trigger.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <QtTest>

#include <functional>

namespace {
constexpr char kDialog[] = "DIALOG";

// Copies the whole record into its own buffer, so a snapshot taken before a dialog run does not
// change with the live record.
QByteArray Raw(const TrigRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), TrigRecord::kSize);
}
} // namespace

class TestSDDataTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    // Qt Test calls init and cleanup around each data row as well, so the SD 3.0 and eMMC rows
    // each get their own Start and Stop.
    void init() { QVERIFY(m_road.Start(m_standIn)); }
    void cleanup() { m_road.Stop(); }

    void convertedPagesChooseTheirTrigger_data();
    void convertedPagesChooseTheirTrigger();
    void convertedPageMenuSendsTheDataBlock_data();
    void convertedPageMenuSendsTheDataBlock();
    void sentBlockTriggersAtThePattern();

private:
    QStringList RunMenu(const std::function<void(SD_Data_Trigger *)> &step, bool ok, QString *title = nullptr);

    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
};

void TestSDDataTriggerRoad::initTestCase()
{
    // A failure here keeps Qt Test from running any of the test functions.
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    RegisterProtocolTriggerFamilies();
}

// Installs a handler for the next modal dialog, then opens the trigger menu. The handler runs step
// and presses OK or Cancel. The returned calls carry a DIALOG entry at the point where the dialog
// appeared.
QStringList TestSDDataTriggerRoad::RunMenu(const std::function<void(SD_Data_Trigger *)> &step, bool ok,
                                           QString *title)
{
    m_standIn.clearLog();
    // Stays -1 when no dialog opens; the result then has no DIALOG entry and a comparison that
    // expects one fails.
    int dialogAt = -1;
    // Must be set up before on_TriggerSetting, which is still running while the dialog is up. A
    // QVERIFY that fails inside step returns from step alone, so the button is still pressed and
    // the dialog does not hang the run.
    onNextModalOf<QDialog>([&](QDialog *dialog) {
        dialogAt = m_standIn.log().size();
        if (title)
            *title = dialog->windowTitle();
        if (step)
            step(qobject_cast<SD_Data_Trigger *>(dialog));
        dialog->findChild<QPushButton *>(ok ? "bnOK" : "bnCancel")->click();
    });
    m_road.capture->on_TriggerSetting(SDDataTriggerLayout::kTriggerType, 0);
    QStringList got = m_road.Log(m_standIn);
    // The position is the log's length when the dialog opened, counted from the clearLog above:
    // after three calls the marker goes in at index 3.
    if (dialogAt >= 0)
        got.insert(dialogAt, QLatin1String(kDialog));
    return got;
}

void TestSDDataTriggerRoad::convertedPagesChooseTheirTrigger_data()
{
    QTest::addColumn<int>("protocolMode");
    QTest::addColumn<bool>("dataSwitch");
    QTest::addColumn<int>("type");
    QTest::newRow("SD 3.0, data switch on") << 1340 << true << 19;
    QTest::newRow("SD 3.0, data switch off") << 1340 << false << 16;
    QTest::newRow("eMMC, data switch on") << 1310 << true << 19;
    // Uses 310 where the row above has 1310: both leave 310 modulo 1000, so both count as eMMC.
    QTest::newRow("eMMC, data switch off") << 310 << false << 16;
}

void TestSDDataTriggerRoad::convertedPagesChooseTheirTrigger()
{
    QFETCH(int, protocolMode);
    QFETCH(bool, dataSwitch);
    const bool emmc = protocolMode % 1000 == 310;
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, protocolMode,
                                 ProtocolTriggerRecord::Setup::FromBlock(SDParamBlockFixture(emmc, dataSwitch), {0, 1, 2}));
    QTEST(record.TrigType, "type");
    QCOMPARE(record.Flags & 3u, 3u);
    // The type 16 rows end here, because the checks below read the record through the data
    // trigger's layout.
    if (record.TrigType != SDDataTriggerLayout::kTriggerType)
        return;
    // The protocol id tells eMMC from SD 3.0.
    QVERIFY(SDDataTriggerRecord::IsSet(record));
    QCOMPARE(SDDataTriggerRecord::ReadOptions(record).emmc, emmc);
    QCOMPARE(int(ClauseArea::Bytes(record)[131 + 2]), 2);
}

void TestSDDataTriggerRoad::convertedPageMenuSendsTheDataBlock_data()
{
    QTest::addColumn<int>("protocolMode");
    QTest::newRow("SD 3.0") << 1340;
    QTest::newRow("eMMC") << 1310;
}

void TestSDDataTriggerRoad::convertedPageMenuSendsTheDataBlock()
{
    QFETCH(int, protocolMode);
    const bool emmc = protocolMode == 1310;
    // A reference to the capture's own record, so the checks after each dialog run see what the
    // dialog did to it.
    TrigRecord &record = m_road.capture->TriggerRecord();
    ProtocolTriggerRecord::Build(&record, protocolMode,
                                 ProtocolTriggerRecord::Setup::FromBlock(SDParamBlockFixture(emmc, true), {0, 1, 2, 3, 4, 5}));
    record.SampleRate = 200000000;
    QCOMPARE(record.TrigType, SDDataTriggerLayout::kTriggerType);

    QString title;
    const QStringList got = RunMenu(
        [emmc](SD_Data_Trigger *d) {
            // The cast in RunMenu gives null for a dialog of another class; this stops the step
            // before d is used.
            QVERIFY(d);
            QCOMPARE(d->EmmcRadio()->isChecked(), emmc);
            QVERIFY(d->Detail()->ReadCheck()->isChecked());
            d->Detail()->PatternEdit(0)->setText(QStringLiteral("A5h"));
        },
        true, &title);
    QCOMPARE(title, QStringLiteral("SD/eMMC Data Trigger Settings"));
    const QStringList head = TriggerRoadFixture::ModeCalls(340) + TriggerRoadFixture::TrigInOff() +
                             TriggerRoadFixture::ModesOn() +
                             QStringList{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)", kDialog};
    QCOMPARE(got, head + QStringList{"paEnableExtPin(S, 0)"} + TriggerRoadFixture::SendCalls(0, 504));
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    // Ties the kept block to the bytes the device received, so later steps can compare against
    // either.
    QCOMPARE(sent, m_road.capture->DeviceTrigBlock());
    QCOMPARE(sent.size(), 504);
    // The pattern's last byte first at 520, its care byte at 536, in the
    // block's SD part.
    QCOMPARE(quint8(sent[137 + (520 + 7 - 489)]), quint8(0xA5));
    // The typed byte is the first of eight but is stored last, hence the + 7: its value is at 137
    // + 38 = 175 and its care byte at 137 + 54 = 191.
    QCOMPARE(quint8(sent[137 + (536 + 7 - 489)]), quint8(0xFF));
    // Byte 137 + 11 = 148 holds the bus choice in bit 5, set for eMMC and clear for SD 3.0.
    QCOMPARE(bool(quint8(sent[137 + (500 - 489)]) & 0x20), emmc);
    QCOMPARE(record.TrigType, SDDataTriggerLayout::kTriggerType);

    // Cancel after changes: the record and the kept block byte for byte.
    const QByteArray before = Raw(record);
    // Flips the bus radio away from the row's own choice, so a leak through Cancel would alter the
    // record.
    RunMenu(
        [emmc](SD_Data_Trigger *d) {
            (emmc ? d->SdRadio() : d->EmmcRadio())->click();
            d->Detail()->PatternEdit(0)->setText(QStringLiteral("00h"));
            d->CmdIdleGroup()->setChecked(true);
        },
        false);
    QCOMPARE(Raw(record), before);
    QCOMPARE(m_road.capture->DeviceTrigBlock(), sent);

    // The hidden rebuild, and the page reopened from its record, send the
    // same bytes.
    m_road.capture->ApplyTriggerSettings(true);
    QCOMPARE(m_road.capture->DeviceTrigBlock(), sent);
    auto reopened = std::make_unique<KDN_LaCapture>(m_road.page.get(), m_road.timing.get());
    reopened->setVMIndex(m_road.page->slot);
    // This capture never ran the dialog; equal bytes show that the record brings along the
    // settings made there.
    reopened->TriggerRecord() = record;
    m_standIn.clearLog();
    reopened->ApplyTriggerSettings(false);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), sent);
}

void TestSDDataTriggerRoad::sentBlockTriggersAtThePattern()
{
    // The converted SD 3.0 page's record (CLK 0, CMD 1, DAT0-DAT3 2-5, four
    // lines), after READ, its first byte A5h of eight.
    constexpr quint64 kRate = 200000000;
    TrigRecord &record = m_road.capture->TriggerRecord();
    ProtocolTriggerRecord::Build(&record, 1340,
                                 ProtocolTriggerRecord::Setup::FromBlock(SDParamBlockFixture(false, true), {0, 1, 2, 3, 4, 5}));
    // The same rate is used for the capture and for the frame positions below, so their sample
    // numbers can be compared.
    record.SampleRate = kRate;
    RunMenu([](SD_Data_Trigger *d) { d->Detail()->PatternEdit(0)->setText(QStringLiteral("A5h")); }, true);
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(sent.size(), 504);
    // The block is already held in sent. cleanup calls Stop again after this test, so Stop has to
    // bear a second call.
    m_road.Stop();

    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
    // The blocks differ in their first byte alone, 11h against A5h. The 5Ah fill is not A5h
    // either, so the one byte equal to A5h opens the second block.
    QByteArray first(512, char(0x5A)), second(512, char(0x5A));
    first[0] = char(0x11);
    second[0] = char(0xA5);
    // Frames: C18 0, R1 1, its blocks 2 and 3, C12 4, R1b 5.
    const QString traffic = QStringLiteral("seed 58\nsd CARD clk=0 cmd=1 dat=2-5 width=4 rate=5000000 start=300000 "
                                           "frames=\"C18:00000000; R1:00000900; D:%1; D:%2; C12:00000000; R1b:00000000\"\n")
                                .arg(QString::fromLatin1(first.toHex()), QString::fromLatin1(second.toHex()));
    QVERIFY2(m_standIn.setTraffic(traffic), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY2(ClauseCaptureRun::CaptureTrigger(m_standIn, sent, 1000 + SDTriggerLayout::kModeId, &sample, &cause, kRate),
             qPrintable(m_standIn.lastError()));
    QVERIFY2(cause.startsWith("state"), qPrintable(cause));
    const QStringList bytes = m_standIn.frameFields("CARD", kRate, 3).value("bytes").split(',');
    // Frame 3, counted from 0, is the second data block. Index 7 is its eighth byte, where the
    // eight-byte pattern is complete, so the trigger is expected there and not at the A5h itself.
    QCOMPARE(sample, bytes.value(7).toULongLong());
}

LUMIDEX_TEST_MAIN(TestSDDataTriggerRoad)
#include "TestSDDataTriggerRoad.moc"
