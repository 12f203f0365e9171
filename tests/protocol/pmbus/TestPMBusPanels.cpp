// The PMBus settings page and filter panel offscreen: the page opens on the
// stored port (the Extended Port by default) and writes the parameter
// block; the panel writes PMBus's filter block and reads it back.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/pmbus/ui/PMBusFilterWidget.h"
#include "protocol/pmbus/ui/cPMBusSetDlg.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusFilter.h"
#include "protocol/smbus/core/cPMBusParam.h"
#include "protocol/ui/HexFilterEdit.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}
} // namespace

class TestPMBusPanels : public QObject
{
    Q_OBJECT
private slots:
    void defaultBlockOpensOnTheExtendedPort_data();
    void defaultBlockOpensOnTheExtendedPort();
    void freeChannelsGiveTheirMask();
    void panelWritesPMBusBlock_data();
    void panelWritesPMBusBlock();
    void emptyApplyKeepsTheFilterEnabled();
};

void TestPMBusPanels::defaultBlockOpensOnTheExtendedPort_data()
{
    QTest::addColumn<bool>("pressDefault");
    QTest::newRow("OK on the default block") << false;
    QTest::newRow("Default, then OK") << true;
}

// The module's defaults put PMBus on the Extended Port: OK without a change
// keeps channels 14 and 15 (a page on the LA Port made them 0 and 1).
void TestPMBusPanels::defaultBlockOpensOnTheExtendedPort()
{
    QFETCH(bool, pressDefault);
    ProtocolBusFixture f(kPMBusReportedId);
    QVERIFY(f.selected);
    auto *param = static_cast<cPMBusParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    cChannelWidget *channels = page->ChannelWidget();
    QCOMPARE(channels->PortKind(), int(cChannelWidget::I2cPort));
    QCOMPARE(Child<QRadioButton>(channels, "m_ExtnedPort_Btn")->text(), QStringLiteral("Extended Port"));
    QVERIFY(channels->IsExtPortSelected());
    QCOMPARE(channels->Channel(0), 0);
    QCOMPARE(channels->Channel(1), 1);
    auto *mode = Child<QComboBox>(page.get(), "m_CB_AddrMode");
    QCOMPARE(mode->currentText(), QStringLiteral("7-bit addressing"));
    auto *pec = Child<QCheckBox>(page.get(), "m_CK_PEC");
    QCOMPARE(pec->text(), QStringLiteral("PMBus PEC"));
    QVERIFY(!pec->isChecked());
    QVERIFY(!page->ThresWidget()->isEnabled());
    if (pressDefault) {
        param->SetPecEnabled(true);
        page->SettingDefault();
    }
    page->SettingOK();
    const quint8 *b = param->Block();
    QVERIFY(param->PortFlag());
    QCOMPARE(param->ClockChannel(), 14);
    QCOMPARE(param->DataChannel(), 15);
    QCOMPARE(Block::Read<quint16>(b, 30), quint16(0xC000));
    QVERIFY(!param->PecEnabled());
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QByteArray device;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &device), qint32(kConfigSize));
    QCOMPARE(int(quint8(device[8])), 14);
    QCOMPARE(int(quint8(device[9])), 15);
    channels->StopDataRateDetection();
}

void TestPMBusPanels::freeChannelsGiveTheirMask()
{
    ProtocolBusFixture f(kPMBusReportedId);
    auto *param = static_cast<cPMBusParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    Child<QRadioButton>(page->ChannelWidget(), "m_LA_Port_Btn")->click();
    QVERIFY(page->ThresWidget()->isEnabled());
    page->ChannelWidget()->SetChannel(0, 3);
    page->ChannelWidget()->SetChannel(1, 5);
    page->ThresWidget()->SetThreshold(1200);
    page->SettingOK();
    const quint8 *b = param->Block();
    QVERIFY(!param->PortFlag());
    QCOMPARE(param->ClockChannel(), 3);
    QCOMPARE(param->DataChannel(), 5);
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x28));
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1200));
    QCOMPARE(Block::Read<quint16>(b, 12), quint16(1200));
    std::unique_ptr<cCommonSetDlg> reopened(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(!reopened->ChannelWidget()->IsExtPortSelected());
    QCOMPARE(reopened->ChannelWidget()->Channel(0), 3);
    QCOMPARE(reopened->ChannelWidget()->Channel(1), 5);
    page->ChannelWidget()->StopDataRateDetection();
    reopened->ChannelWidget()->StopDataRateDetection();
}

void TestPMBusPanels::panelWritesPMBusBlock_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text"); // line edit text, or "check"
    QTest::addColumn<int>("offset");   // the byte or word it sets; -1 none
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("shownBack");

    QTest::newRow("address b4") << "m_edAddrValue"
                                << "b4" << kAddressValueOffset << 0xB4u << "B4";
    QTest::newRow("command 21") << "m_edCmdValue"
                                << "21" << kCommandValueOffset << 0x21u << "21";
    QTest::newRow("address 1G") << "m_edAddrValue"
                                << "1G" << -1 << 0u << "";
    QTest::newRow("command 123") << "m_edCmdValue"
                                 << "123" << -1 << 0u << "";
    QTest::newRow("valid PEC") << "m_CK_VAILDPEC"
                               << "check" << kPMBusFilter.hideValidPecOffset << 1u << "";
    QTest::newRow("invalid PEC") << "m_CK_INVAILDPEC"
                                 << "check" << kPMBusFilter.hideInvalidPecOffset << 1u << "";
    QTest::newRow("address ACKed") << "m_CK_ACKADDR"
                                   << "check" << kPMBusFilter.hideAckedOffset << 1u << "";
    QTest::newRow("address NACKed") << "m_CK_NACKADDR"
                                    << "check" << kPMBusFilter.hideNackedOffset << 1u << "";
    QTest::newRow("read") << "m_CK_Read"
                          << "check" << kHideReadOffset << 2u << "";
    QTest::newRow("write") << "m_CK_Write"
                           << "check" << kHideWriteOffset << 3u << "";
}

void TestPMBusPanels::panelWritesPMBusBlock()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(quint32, value);
    QFETCH(QString, shownBack);
    ProtocolBusFixture f(kPMBusReportedId);
    auto *filter = static_cast<cPMBusFilter *>(f.module.Filter());
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    QVERIFY(!panel->findChild<QCheckBox *>(QStringLiteral("m_CK_NotSPD")));
    QWidget *widget = panel->findChild<QWidget *>(control);
    QVERIFY(widget);
    const bool box = text == QLatin1String("check");
    if (box)
        static_cast<QCheckBox *>(widget)->setChecked(true);
    else
        static_cast<QLineEdit *>(widget)->setText(text);
    panel->FilterApply();
    const quint8 *b = filter->Block();
    QCOMPARE(filter->Enabled(), offset >= 0);
    if (offset < 0) {
        QCOMPARE(int(b[kAddressOnOffset]) + int(b[kCommandOnOffset]), 0);
        QVERIFY(HexFilterEdit::IsMarked(static_cast<QLineEdit *>(widget)));
        return;
    }
    const bool word = offset == kAddressValueOffset || offset == kCommandValueOffset ||
                      offset == kHideReadOffset || offset == kHideWriteOffset;
    QCOMPARE(word ? Block::Read<quint32>(b, offset) : quint32(b[offset]), value);
    std::unique_ptr<cCommonFilterDlg> again(ProtocolModule_CreateFilterWidget(&f.module, 0));
    again->FilterUpdate2UI();
    QWidget *restored = again->findChild<QWidget *>(control);
    if (box)
        QVERIFY(static_cast<QCheckBox *>(restored)->isChecked());
    else
        QCOMPARE(static_cast<QLineEdit *>(restored)->text(), shownBack);
}

void TestPMBusPanels::emptyApplyKeepsTheFilterEnabled()
{
    ProtocolBusFixture f(kPMBusReportedId);
    auto *filter = static_cast<cPMBusFilter *>(f.module.Filter());
    PMBusFilterWidget panel(filter);
    Child<QLineEdit>(&panel, "m_edAddrValue")->setText(QStringLiteral("5a"));
    Child<QCheckBox>(&panel, "m_CK_Write")->setChecked(true);
    panel.FilterApply();
    QVERIFY(filter->Enabled());
    panel.FilterClear();
    QVERIFY(Child<QLineEdit>(&panel, "m_edAddrValue")->text().isEmpty());
    filter->SetEnabled(true);
    panel.FilterApply();
    QVERIFY(filter->Enabled());
    const quint8 *b = filter->Block();
    QCOMPARE(int(b[kAddressOnOffset]), 0);
    QCOMPARE(Block::Read<qint32>(b, kHideWriteOffset), 0);
    PAReportRecord row;
    row.values[AddressField] = 0x5A;
    row.values[RwField] = int(WriteCode);
    ProtocolModule_PrepareFilter(&f.module);
    QVERIFY(ProtocolModule_RecordPassesFilter(&f.module, row));
}

LUMIDEX_TEST_MAIN(TestPMBusPanels)
#include "TestPMBusPanels.moc"
