// The BiSS-C filter panel and settings page offscreen: the address text's
// tokens, Apply writing the panel into the filter block and an update
// showing it again; the page writing the parameter block only on OK.

#include "TestSuites.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/bissc/core/cBissCFilter.h"
#include "protocol/bissc/core/cBissCParam.h"
#include "protocol/bissc/ui/BissCFilterWidget.h"
#include "protocol/bissc/ui/cBissCSetDlg.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
QLineEdit *Edit(QWidget *panel, const char *name)
{
    return panel->findChild<QLineEdit *>(QString::fromLatin1(name));
}

QCheckBox *Box(QWidget *panel, const char *name)
{
    return panel->findChild<QCheckBox *>(QString::fromLatin1(name));
}

QString ListText(const std::vector<quint32> &list)
{
    QStringList texts;
    for (quint32 v : list)
        texts << QString::asprintf("%02X", v);
    return texts.join(QLatin1Char(' '));
}

const char *const kBoxes[] = {"m_CK_RegRead", "m_CK_RegWrite", "m_CK_NonImplement", "m_CK_Cmd_Addressed",
                              "m_CK_Cmd_Broadcast"};
const int kBoxOffsets[] = {kHideReadOffset, kHideWriteOffset, kHideNonImplementOffset, kHideAddressedOffset,
                           kHideBroadcastOffset};
const int kBoxValues[] = {2, 1, 3, 1, 1};
} // namespace

class TestBissCPanels : public QObject
{
    Q_OBJECT
private slots:
    void addressText_data();
    void addressText();
    void applyThenReopen_data();
    void applyThenReopen();
    void clearSwitchesOff();
    void settingOk();
    void dataLength_data();
    void dataLength();
};

void TestBissCPanels::addressText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");

    QTest::newRow("three tokens") << "5 12 7F" << "05 12 7F";
    QTest::newRow("one short token") << "5" << "05";
    QTest::newRow("a three-character token is dropped") << "123 45" << "45";
    QTest::newRow("the character after a dropped run starts anew") << "ABCD 1" << "0D 01";
    QTest::newRow("ten addresses keep eight") << "1 2 3 4 5 6 7 8 9 A" << "01 02 03 04 05 06 07 08";
    QTest::newRow("a leading blank and doubled blanks") << " 10  20" << "10 20";
    QTest::newRow("no number reads 0") << "zz 7f" << "00 7F";
    QTest::newRow("empty") << "" << "";
}

void TestBissCPanels::addressText()
{
    QFETCH(QString, text);
    QFETCH(QString, list);
    quint32 values[8] = {};
    quint32 count = 99;
    BissCFilterWidget::UIUpdate2Param(text, values, &count, 0);
    QCOMPARE(ListText(std::vector<quint32>(values, values + count)), list);
    // The text shown for the list: each entry followed by a blank.
    QCOMPARE(BissCFilterWidget::ParamUpdate2UI(values, &count), list.isEmpty() ? QString() : list + QLatin1Char(' '));
}

void TestBissCPanels::applyThenReopen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("box"); // index into kBoxes, -1 none
    QTest::addColumn<bool>("enabled");

    QTest::newRow("three addresses") << "05 12 7F" << false << -1 << true;
    QTest::newRow("Not") << "10" << true << -1 << true;
    QTest::newRow("only Register Write Access") << "" << false << 1 << true;
    for (int i = 0; i < 5; ++i)
        QTest::addRow("box %s", kBoxes[i]) << "" << false << i << true;
    QTest::newRow("nothing: not enabled") << "" << false << -1 << false;
}

void TestBissCPanels::applyThenReopen()
{
    QFETCH(QString, text);
    QFETCH(bool, inverted);
    QFETCH(int, box);
    QFETCH(bool, enabled);
    cBissCFilter filter(nullptr);
    filter.ResetBlock();
    {
        BissCFilterWidget panel(&filter);
        Edit(&panel, "m_edAddrValue")->setText(text);
        Box(&panel, "m_CK_NotAddr")->setChecked(inverted);
        if (box >= 0)
            Box(&panel, kBoxes[box])->setChecked(true);
        panel.FilterApply();
        QVERIFY(!panel.IsChanged());
    }
    QCOMPARE(filter.Enabled(), enabled);
    QCOMPARE(filter.AddressFilterOn(), !text.isEmpty());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(filter.Field(kBoxOffsets[i]), i == box ? kBoxValues[i] : 0);

    BissCFilterWidget reopened(&filter);
    reopened.FilterUpdate2UI();
    const QString shown = text.isEmpty() || !enabled ? QString() : ListText(filter.Addresses()) + QLatin1Char(' ');
    QCOMPARE(Edit(&reopened, "m_edAddrValue")->text(), shown);
    QCOMPARE(Box(&reopened, "m_CK_NotAddr")->isChecked(), inverted);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(Box(&reopened, kBoxes[i])->isChecked(), i == box);
}

void TestBissCPanels::clearSwitchesOff()
{
    cBissCFilter filter(nullptr);
    filter.ResetBlock();
    BissCFilterWidget panel(&filter);
    Edit(&panel, "m_edAddrValue")->setText(QStringLiteral("10"));
    Box(&panel, "m_CK_RegRead")->setChecked(true);
    panel.FilterApply();
    QVERIFY(filter.Enabled());
    // Apply with nothing left keeps the filter on; Clear switches it off.
    Edit(&panel, "m_edAddrValue")->clear();
    Box(&panel, "m_CK_RegRead")->setChecked(false);
    panel.FilterApply();
    QVERIFY(filter.Enabled());
    panel.FilterClear();
    QVERIFY(!filter.Enabled());
    QVERIFY(Edit(&panel, "m_edAddrValue")->text().isEmpty());
}

void TestBissCPanels::settingOk()
{
    cBissCParam param;
    param.SetChannels(2, 5);
    param.SetDataLength(26);
    param.SetThreshold(1800);
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    cBissCSetDlg page(&param);
    // Construction shows the block and writes nothing.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
    QCOMPARE(page.ChannelWidget()->Channel(0), 2);
    QCOMPARE(page.ChannelWidget()->Channel(1), 5);
    QCOMPARE(page.ChannelWidget()->SignalCount(), 2);
    auto *length = page.findChild<QTextEdit *>(QStringLiteral("m_EtBitLength"));
    QVERIFY(length);
    QCOMPARE(length->toPlainText(), QStringLiteral("26"));
    QCOMPARE(int(page.ThresWidget()->Threshold()), 1800);

    page.ChannelWidget()->SetChannel(0, 3);
    page.ChannelWidget()->SetChannel(1, 9);
    page.ThresWidget()->SetThreshold(1200);
    length->setPlainText(QStringLiteral("32"));
    Block::Write<quint64>(param.Block(), Block::SampleRateOffset, 1);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(b[Block::PortFlagOffset]), 0);
    QCOMPARE(param.MaChannel(), 3);
    QCOMPARE(param.SloChannel(), 9);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), quint64((1u << 3) | (1u << 9)));
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    QCOMPARE(param.GetSampleRate(), quint64(50000000));
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 6);
    QCOMPARE(param.Threshold(), 1200);
    QCOMPARE(param.DataLength(), 32);

    page.SettingDefault();
    QCOMPARE(page.ChannelWidget()->Channel(0), 0);
    QCOMPARE(page.ChannelWidget()->Channel(1), 1);
    QCOMPARE(int(page.ThresWidget()->Threshold()), 2500);
    QCOMPARE(length->toPlainText(), QStringLiteral("12"));
}

void TestBissCPanels::dataLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    QTest::newRow("decimal") << "24" << 24;
    QTest::newRow("blanks around") << " 18 \n" << 18;
    QTest::newRow("no number keeps the length") << "twelve" << 40;
    QTest::newRow("empty keeps the length") << "" << 40;
    QTest::newRow("hex is no decimal number") << "0x20" << 40;
    QTest::newRow("over 255: 255") << "300" << 255;
    QTest::newRow("256 is not its low byte 0") << "256" << 255;
    QTest::newRow("0: 1") << "0" << 1;
    QTest::newRow("negative: 1") << "-5" << 1;
}

void TestBissCPanels::dataLength()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    cBissCParam param;
    param.SetDataLength(40);
    cBissCSetDlg page(&param);
    page.findChild<QTextEdit *>(QStringLiteral("m_EtBitLength"))->setPlainText(typed);
    page.SettingOK();
    QCOMPARE(param.DataLength(), stored);
    QByteArray block;
    param.BuildConfigBlock(0x12349878u, &block);
    QCOMPARE(int(quint8(block[kConfigLengthOffset])), stored);
}

LUMIDEX_TEST_MAIN(TestBissCPanels)
#include "TestBissCPanels.moc"
