// The HID over I2C settings page and filter panel offscreen, over the
// module's blocks (the parameter block has I2C's layout): the page opens on
// the stored port and keeps the rows' channels with the Extended Port while
// the device block takes the port's lines; the panel's boxes store their
// codes, show back and hide the rows they name.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"
#include "protocol/hidi2c/ui/HIDOverI2CFilterWidget.h"
#include "protocol/hidi2c/ui/cHIDOverI2CSetDlg.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Finds a child widget by type and object name. It returns null when either differs, and callers
// use the result unchecked, so the names in these tests must match the names the panels give their
// widgets.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestHIDOverI2CPanels : public QObject
{
    Q_OBJECT
private slots:
    void pageOpensOnTheStoredBlock_data();
    void pageOpensOnTheStoredBlock();
    void okWritesTheBlock_data();
    void okWritesTheBlock();
    void cancelLeavesTheBlock();
    void panelStoresAndShowsBack_data();
    void panelStoresAndShowsBack();
    void bothDescriptorBoxesHideEveryRow();
};

void TestHIDOverI2CPanels::pageOpensOnTheStoredBlock_data()
{
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    QTest::addColumn<QString>("modeText");

    // These channels equal the row numbers 0 and 1, so only the next row, with 6 and 7, shows that
    // the channels come from the block.
    QTest::newRow("default block") << false << 0 << 0 << 1 << "7-bit addressing";
    QTest::newRow("free channels, 10-bit") << false << 2 << 6 << 7 << "10-bit addressing";
    QTest::newRow("Extended Port") << true << 1 << 0 << 1 << "7-bit addressing (Include R/W in Address)";
}

// A page that always opened on the LA Port dropped a stored Extended Port.
void TestHIDOverI2CPanels::pageOpensOnTheStoredBlock()
{
    QFETCH(bool, port);
    QFETCH(int, mode);
    QFETCH(int, clock);
    QFETCH(int, data);
    QFETCH(QString, modeText);
    // The fixture is built anew for each row, so nothing a previous row stored can carry over.
    ProtocolBusFixture f(HIDOverI2CLayout::kReportedId);
    cProtocolParam &param = *f.module.Param();
    // The block has to be filled before the page is built: no load call follows, so everything
    // compared below was read by the constructor.
    param.SetPortFlag(port);
    param.SetField(kAddrModeOffset, mode);
    param.SetField(kSclChannelOffset, clock);
    param.SetField(kSdaChannelOffset, data);
    cHIDOverI2CSetDlg page(&param);
    cChannelWidget *channels = page.ChannelWidget();
    QCOMPARE(channels->PortKind(), int(cChannelWidget::I2cPort));
    QCOMPARE(Child<QRadioButton>(channels, "m_ExtnedPort_Btn")->text(), QStringLiteral("Extended Port"));
    QCOMPARE(channels->IsExtPortSelected(), port);
    QCOMPARE(channels->Channel(0), clock);
    QCOMPARE(channels->Channel(1), data);
    QCOMPARE(channels->SignalLabel(0)->text(), QStringLiteral("SCK"));
    QCOMPARE(channels->SignalLabel(1)->text(), QStringLiteral("SDA"));
    auto *box = Child<QComboBox>(&page, "m_CB_AddrMode");
    // The count fixes the number of modes and the text ties the stored number to its entry, such
    // as 2 to "10-bit addressing".
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), modeText);
    QCOMPARE(Child<QGroupBox>(&page, "groupBox_3")->title(), QStringLiteral("HID Over I2C Options"));
    // The threshold control is usable only with free channels; choosing the Extended Port disables
    // it.
    QCOMPARE(page.ThresWidget()->isEnabled(), !port);
    channels->StopDataRateDetection();
}

void TestHIDOverI2CPanels::okWritesTheBlock_data()
{
    QTest::addColumn<bool>("storedPort");
    QTest::addColumn<bool>("pressDefault");
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");

    // The rows' channels are kept with the Extended Port (SMBus stores 14
    // and 15 there); the device block takes the port's lines from the flag.
    QTest::newRow("Default, then OK") << false << true << true << 0 << 1;
    // The block starts with channels 4 and 9 in every row, so 0 and 1 here show that OK replaces
    // them once the Extended Port is selected.
    QTest::newRow("stored Extended Port, OK") << true << false << true << 0 << 1;
    QTest::newRow("free channels") << false << false << false << 4 << 9;
}

void TestHIDOverI2CPanels::okWritesTheBlock()
{
    QFETCH(bool, storedPort);
    QFETCH(bool, pressDefault);
    QFETCH(bool, port);
    QFETCH(int, clock);
    QFETCH(int, data);
    ProtocolBusFixture f(HIDOverI2CLayout::kReportedId);
    cProtocolParam &param = *f.module.Param();
    quint8 *b = param.Block();
    // The starting values are chosen to be told apart from the results: mode 2 against Default's
    // 0, and a mask of all ones, so that OK has to replace the mask and not merely add bits to it.
    param.SetPortFlag(storedPort);
    param.SetField(kSclChannelOffset, 4);
    param.SetField(kSdaChannelOffset, 9);
    param.SetField(kAddrModeOffset, 2);
    param.SetField(kOptionBitOffset, 0);
    param.SetSampleRate(1000000);
    Block::Write<quint64>(b, Block::AllOnes1Offset, ~quint64(0));
    cHIDOverI2CSetDlg page(&param);
    // Set before Default is pressed, so the first row also shows that Default discards an edited
    // threshold, while the other rows store 1200.
    page.ThresWidget()->SetThreshold(1200);
    if (pressDefault)
        page.SettingDefault();
    page.SettingOK();
    QCOMPARE(param.PortFlag(), port);
    QCOMPARE(param.Field(kSclChannelOffset), clock);
    QCOMPARE(param.Field(kSdaChannelOffset), data);
    // The port flag decides which mask counts: a fixed 16-bit one for the Extended Port, or a
    // 64-bit one with a bit per channel. Channels 4 and 9 give 0x10 | 0x200 = 0x210, and the
    // second 64-bit word must be zero.
    if (port) {
        QCOMPARE(Block::Read<quint16>(b, Block::PortChannelMaskOffset), kPortMaskOwnPort);
    } else {
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset),
                 (quint64(1) << clock) | (quint64(1) << data));
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    }
    // The mode survives OK unless Default was pressed, but the option bit and the sample rate
    // return to their defaults in every row, whatever was stored.
    QCOMPARE(param.Field(kAddrModeOffset), pressDefault ? 0 : 2);
    QCOMPARE(param.Field(kOptionBitOffset), kDefaultOptionBit);
    QCOMPARE(param.GetSampleRate(), kDefaultSampleRate);
    const int threshold = pressDefault ? kDefaultThreshold : 1200;
    QCOMPARE(int(Block::Read<qint16>(b, Block::Threshold1Offset)), threshold);
    QCOMPARE(int(Block::Read<qint16>(b, Block::Threshold2Offset)), threshold);
    QByteArray device;
    // The size is checked before the bytes are indexed. The cast to quint8 keeps a byte above 127
    // from reading as negative where char is signed.
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &device), qint32(kConfigSize));
    QCOMPARE(int(quint8(device[kConfigSclOffset])), port ? kPortScl : clock);
    QCOMPARE(int(quint8(device[kConfigSdaOffset])), port ? kPortSda : data);
    page.ChannelWidget()->StopDataRateDetection();
}

void TestHIDOverI2CPanels::cancelLeavesTheBlock()
{
    ProtocolBusFixture f(HIDOverI2CLayout::kReportedId);
    cProtocolParam &param = *f.module.Param();
    // QByteArray copies the bytes here, so the snapshot stays fixed while the page works on the
    // live block.
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    {
        // The inner scope destroys the page before the comparison, so a write made by its
        // destructor would be caught as well.
        cHIDOverI2CSetDlg page(&param);
        page.SettingDefault();
        Child<QComboBox>(&page, "m_CB_AddrMode")->setCurrentIndex(2);
        page.ThresWidget()->SetThreshold(2500);
        page.SettingCancel();
        page.ChannelWidget()->StopDataRateDetection();
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
}

void TestHIDOverI2CPanels::panelStoresAndShowsBack_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QVector<int>>("words"); // offsets 40, 44, ..., 60

    // The six words follow the order HID, Not HID, Report, Not Report, Write, Read. A ticked box
    // stores 1 in its word, except Write with 3 and Read with 2; an unticked box stores 0.
    QTest::newRow("HID Descriptor") << QStringList{"m_CK_HID"} << QVector<int>{1, 0, 0, 0, 0, 0};
    QTest::newRow("both HID boxes") << QStringList{"m_CK_HID", "m_CK_NotHID"}
                                    << QVector<int>{1, 1, 0, 0, 0, 0};
    QTest::newRow("Report Descriptor") << QStringList{"m_CK_ReportDesc"} << QVector<int>{0, 0, 1, 0, 0, 0};
    QTest::newRow("Not Report Descriptor")
        << QStringList{"m_CK_NotReportDesc"} << QVector<int>{0, 0, 0, 1, 0, 0};
    QTest::newRow("Write") << QStringList{"m_CK_Write"} << QVector<int>{0, 0, 0, 0, 3, 0};
    QTest::newRow("Read") << QStringList{"m_CK_Read"} << QVector<int>{0, 0, 0, 0, 0, 2};
    QTest::newRow("none") << QStringList{} << QVector<int>{0, 0, 0, 0, 0, 0};
}

void TestHIDOverI2CPanels::panelStoresAndShowsBack()
{
    QFETCH(QStringList, boxes);
    QFETCH(QVector<int>, words);
    ProtocolBusFixture f(HIDOverI2CLayout::kReportedId);
    cProtocolFilter &filter = *f.module.Filter();
    // The loop below seeds the words with 1, 1, 1, 1, 3, 2, the code of every box when ticked, so
    // the apply must write zeros for the unticked ones too.
    quint8 *b = filter.Block();
    // Whatever an earlier apply left goes with this one.
    for (int i = 0; i < 6; ++i)
        Block::Write<qint32>(b, 40 + 4 * i, i < 4 ? 1 : 5 - i + 2);
    HIDOverI2CFilterWidget panel(&filter);
    for (const QString &name : boxes)
        panel.findChild<QCheckBox *>(name)->setChecked(true);
    panel.FilterApply();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Block::Read<qint32>(b, 40 + 4 * i), words[i]);
    // Byte 4 is the filter's on flag, set as soon as one box is ticked and cleared when none is.
    QCOMPARE(int(b[4]), boxes.isEmpty() ? 0 : 1);
    // A second panel on the same block starts with every box ticked when the filter is on, so the
    // update has to clear the boxes that were not stored as well as keep the others.
    HIDOverI2CFilterWidget again(&filter);
    for (QCheckBox *box : again.findChildren<QCheckBox *>())
        box->setChecked(!boxes.isEmpty());
    again.FilterUpdate2UI();
    if (boxes.isEmpty())
        return; // a filter that is off leaves the panel as it was
    for (QCheckBox *box : again.findChildren<QCheckBox *>())
        QCOMPARE(box->isChecked(), boxes.contains(box->objectName()));
}

// The panel from the module's row: "HID Descriptor" with "Not HID
// Descriptor" leaves no row; either alone leaves the other kind.
void TestHIDOverI2CPanels::bothDescriptorBoxesHideEveryRow()
{
    ProtocolBusFixture f(HIDOverI2CLayout::kReportedId);
    QVERIFY(f.selected);
    // Declared after the fixture, so the panel is destroyed before the module it was created from.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    const char *fields[] = {"HID Descriptor Address (0001)",   "wVendorID(1234)", "RESERVED(00000000)",
                            "(05 0D)  USAGE_PAGE(Digitizers)", "Command(0800)",   "000A 0201"};
    // One letter per field, in the order above: ticking a box hides the kind it names. "HID
    // Descriptor" hides the first three fields and "Not HID Descriptor" the last three.
    const QString shownWith[] = {"nnnyyy", "yyynnn", "nnnnnn"};
    const QStringList boxes[] = {{"m_CK_HID"}, {"m_CK_NotHID"}, {"m_CK_HID", "m_CK_NotHID"}};
    for (int i = 0; i < 3; ++i) {
        // Every box is set either way, because the same panel serves all three rounds and would
        // otherwise keep the previous round's ticks.
        for (QCheckBox *box : panel->findChildren<QCheckBox *>())
            box->setChecked(boxes[i].contains(box->objectName()));
        // The order matters: the apply stores the boxes in the filter block, and the prepare step
        // must follow before rows are tested against the new settings.
        panel->FilterApply();
        ProtocolModule_PrepareFilter(&f.module);
        QString shown;
        for (const char *field : fields) {
            PAReportRecord row;
            row.values[HIDOverI2CLayout::FieldField] = QString::fromLatin1(field);
            shown += ProtocolModule_RecordPassesFilter(&f.module, row) ? QLatin1Char('y') : QLatin1Char('n');
        }
        QCOMPARE(shown, shownWith[i]);
    }
}

// The class is declared with Q_OBJECT in a source file, so its moc output is included at the end,
// after the class definition it needs.
LUMIDEX_TEST_MAIN(TestHIDOverI2CPanels)
#include "TestHIDOverI2CPanels.moc"
