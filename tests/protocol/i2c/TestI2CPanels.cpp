// The I2C filter panel and settings page offscreen: the panel's apply hides
// rows and its update brings the controls back; the page writes the
// parameter block.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CFilter.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/i2c/ui/I2CFilterWidget.h"
#include "protocol/i2c/ui/cI2CSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

QByteArray Bus(const QVector<quint32> &records)
{
    return ProtocolBusFixture::Words(records);
}

quint32 Byte(quint8 b, bool nack = false)
{
    return kValidBit | (quint32(b) << kDataShift) | (nack ? kNackBit : 0);
}
} // namespace

class TestI2CPanels : public QObject
{
    Q_OBJECT
private slots:
    void applyHidesRowsAndUpdateRestores_data();
    void applyHidesRowsAndUpdateRestores();
    void applyWithEmptyControlsKeepsTheEnabledByte();
    void clearSwitchesOffAndKeepsTheBlock();
    void settingPage_data();
    void settingPage();
    void settingDefaultThenOk();
};

void TestI2CPanels::applyHidesRowsAndUpdateRestores_data()
{
    QTest::addColumn<QString>("control"); // object name
    QTest::addColumn<QString>("text");    // line edit text, or "check"
    QTest::addColumn<QString>("shown");

    // Rows: write to 50 with 10 55, NACKed read of 50, write to 51 with 10.
    QTest::newRow("7-bit address") << "m_edAddrValue" << "50" << "nny";
    QTest::newRow("data") << "m_edDataValue" << "10 55" << "nyy";
    QTest::newRow("write") << "m_CK_Write" << "check" << "nyn";
    QTest::newRow("read") << "m_CK_Read" << "check" << "yny";
    QTest::newRow("address ACKed") << "m_CK_ACKADDR" << "check" << "nyn";
    QTest::newRow("address NACKed") << "m_CK_NACKADDR" << "check" << "yny";
}

void TestI2CPanels::applyHidesRowsAndUpdateRestores()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Bus({kStartBit, Byte(0xA0), Byte(0x10), Byte(0x55), kStopBit, kStartBit, Byte(0xA1, true), kStopBit,
               kStartBit, Byte(0xA2), Byte(0x10), kStopBit}));
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    QWidget *control_ = panel->findChild<QWidget *>(control);
    QVERIFY(control_);
    if (text == QLatin1String("check"))
        static_cast<QCheckBox *>(control_)->setChecked(true);
    else
        static_cast<QLineEdit *>(control_)->setText(text);
    panel->FilterApply();
    QCOMPARE(f.Shown(), shown);

    // A new panel over the same filter shows the same controls.
    std::unique_ptr<cCommonFilterDlg> again(ProtocolModule_CreateFilterWidget(&f.module, 0));
    again->FilterUpdate2UI();
    QWidget *restored = again->findChild<QWidget *>(control);
    if (text == QLatin1String("check"))
        QVERIFY(static_cast<QCheckBox *>(restored)->isChecked());
    else
        QCOMPARE(static_cast<QLineEdit *>(restored)->text().trimmed(), text);
    QVERIFY(!again->IsChanged());
}

void TestI2CPanels::applyWithEmptyControlsKeepsTheEnabledByte()
{
    ProtocolBusFixture f(kReportedId);
    auto *filter = static_cast<cI2CFilter *>(f.module.Filter());
    filter->SetEnabled(true);
    filter->Block()[kAddr7OnOffset] = 1;
    I2CFilterWidget panel(filter);
    panel.FilterApply();
    QVERIFY(filter->Enabled());
    QCOMPARE(int(filter->Block()[kAddr7OnOffset]), 0);
    PAReportRecord row;
    row.values[AddressField] = QStringLiteral("50");
    row.values[RwField] = int(WriteCode);
    ProtocolModule_PrepareFilter(&f.module);
    QVERIFY(ProtocolModule_RecordPassesFilter(&f.module, row));
}

void TestI2CPanels::clearSwitchesOffAndKeepsTheBlock()
{
    ProtocolBusFixture f(kReportedId);
    auto *filter = static_cast<cI2CFilter *>(f.module.Filter());
    I2CFilterWidget panel(filter);
    Child<QLineEdit>(&panel, "m_edAddrValue")->setText(QStringLiteral("3c"));
    Child<QCheckBox>(&panel, "m_CK_Read")->setChecked(true);
    panel.FilterApply();
    QVERIFY(filter->Enabled());
    panel.FilterClear();
    QVERIFY(!filter->Enabled());
    QVERIFY(Child<QLineEdit>(&panel, "m_edAddrValue")->text().isEmpty());
    QVERIFY(!Child<QCheckBox>(&panel, "m_CK_Read")->isChecked());
    QCOMPARE(Block::Read<qint32>(filter->Block(), kAddr7ValueOffset), 0x3C);
    QCOMPARE(Block::Read<qint32>(filter->Block(), kHideReadOffset), 2);
    // The update of a switched-off filter leaves the controls alone.
    Child<QLineEdit>(&panel, "m_edDataValue")->setText(QStringLiteral("11"));
    panel.FilterUpdate2UI();
    QCOMPARE(Child<QLineEdit>(&panel, "m_edDataValue")->text(), QStringLiteral("11"));
}

void TestI2CPanels::settingPage_data()
{
    QTest::addColumn<int>("scl");
    QTest::addColumn<int>("sda");
    QTest::addColumn<int>("mode");
    QTest::addColumn<quint64>("mask");

    QTest::newRow("SCL 2, SDA 3") << 2 << 3 << 1 << quint64(0x000C);
    QTest::newRow("SCL 0, SDA 15") << 0 << 15 << 2 << quint64(0x8001);
}

void TestI2CPanels::settingPage()
{
    QFETCH(int, scl);
    QFETCH(int, sda);
    QFETCH(int, mode);
    QFETCH(quint64, mask);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cI2CParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("I2C Settings"));
    page->ChannelWidget()->SetChannel(0, scl);
    page->ChannelWidget()->SetChannel(1, sda);
    Child<QComboBox>(page.get(), "m_CB_AddrMode")->setCurrentIndex(mode);
    page->ThresWidget()->SetThreshold(1800);
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(param->SclChannel(), scl);
    QCOMPARE(param->SdaChannel(), sda);
    QCOMPARE(param->AddrMode(), mode);
    QCOMPARE(Block::Read<quint64>(b, 32), mask);
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1800));
    QCOMPARE(Block::Read<quint16>(b, 12), quint16(1800));
    // A page opened on the block shows it.
    std::unique_ptr<cCommonSetDlg> reopened(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QCOMPARE(reopened->ChannelWidget()->Channel(0), scl);
    QCOMPARE(reopened->ChannelWidget()->Channel(1), sda);
    QCOMPARE(Child<QComboBox>(reopened.get(), "m_CB_AddrMode")->currentIndex(), mode);
}

void TestI2CPanels::settingDefaultThenOk()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cI2CParam *>(f.module.Param());
    param->SetSclChannel(5);
    param->SetSdaChannel(6);
    param->SetAddrMode(TenBit);
    param->SetThreshold(900);
    param->SetSampleRate(1);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    page->SettingDefault();
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(param->SclChannel(), 0);
    QCOMPARE(param->SdaChannel(), 1);
    QCOMPARE(param->AddrMode(), 0);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint16>(b, 12), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(50000000));
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x0003));
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 5);
    QCOMPARE(int(b[8]), 0);
}

LUMIDEX_TEST_MAIN(TestI2CPanels)
#include "TestI2CPanels.moc"
