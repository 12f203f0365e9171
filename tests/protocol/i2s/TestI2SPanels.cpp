// The I2S filter panel and settings page offscreen: Apply writes the
// channel to hide into the filter block, an update shows it again; the page
// writes the parameter block only on OK, and the block the device gets
// follows from what the page stored.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SFilter.h"
#include "protocol/i2s/core/cI2SParam.h"
#include "protocol/i2s/ui/I2SFilterWidget.h"
#include "protocol/i2s/ui/cI2SSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using namespace I2SLayout;
namespace Block = ProtocolConfigBlock;

namespace {
QComboBox *Combo(QWidget *w, const char *name)
{
    // The lookup goes by object name and type through the whole child tree and gives null if
    // nothing matches, so these strings must stay equal to the object names the widgets set.
    return w->findChild<QComboBox *>(QString::fromLatin1(name));
}

// The texts come in index order, so comparing the list also pins each choice to its position. That
// matters because the stored fields hold the index.
QStringList Items(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The constructor with a length copies the bytes, zeros included, so the result is a snapshot that
// later writes to the parameter don't touch.
QByteArray BlockBytes(const cI2SParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}
} // namespace

// QtTest runs each private slot as a test, once per row of the matching _data slot where there is
// one. Each test builds its own filter or parameter, so no state passes between them.
class TestI2SPanels : public QObject
{
    Q_OBJECT
private slots:
    void filterApply_data();
    void filterApply();
    void filterUpdateAndClear();
    void pageShowsItsChoices();
    void settingOk_data();
    void settingOk();
    void defaultsThenOk();
};

// The index is both the position picked in the box and the hidden channel expected in the filter
// afterwards.
void TestI2SPanels::filterApply_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("None disables the filter") << 0 << false;
    QTest::newRow("Right") << 1 << true;
    QTest::newRow("Left") << 2 << true;
}

void TestI2SPanels::filterApply()
{
    QFETCH(int, index);
    QFETCH(bool, enabled);
    cI2SFilter filter(nullptr);
    filter.ResetBlock();
    // The filter starts enabled and holding a channel, so the None row passes only if the apply
    // really switches it off and overwrites the choice.
    filter.SetEnabled(true);
    filter.SetHiddenChannel(HideLeft);
    I2SFilterWidget panel(&filter);
    QComboBox *box = Combo(&panel, "m_cbFilterCh");
    QCOMPARE(Items(box), (QStringList{"None", "Right", "Left"}));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
    box->setCurrentIndex(index);
    // Nothing has loaded the filter into the panel yet, so picking None counts as no change
    // although the filter holds HideLeft. The apply below must still write in that case.
    QCOMPARE(panel.IsChanged(), index != 0);
    panel.FilterApply();
    QCOMPARE(filter.Enabled(), enabled);
    QCOMPARE(filter.HiddenChannel(), index);
    // The block begins with its own size as a 32-bit integer, which has to survive the apply.
    QCOMPARE(Block::Read<qint32>(filter.Block(), 0), kFilterSize);
    QVERIFY(!panel.IsChanged());
}

void TestI2SPanels::filterUpdateAndClear()
{
    cI2SFilter filter(nullptr);
    filter.ResetBlock();
    filter.SetEnabled(true);
    filter.SetHiddenChannel(HideRight);
    I2SFilterWidget panel(&filter);
    QComboBox *box = Combo(&panel, "m_cbFilterCh");
    panel.FilterUpdate2UI();
    QCOMPARE(box->currentIndex(), 1);
    // Moving the box from code during an update must not count as an edit by the user.
    QVERIFY(!panel.IsChanged());
    // Clear switches the filter off and keeps the stored choice for a later
    // apply.
    panel.FilterClear();
    QVERIFY(!filter.Enabled());
    QCOMPARE(filter.HiddenChannel(), int(HideRight));
    QCOMPARE(box->currentIndex(), 0);
    // A disabled filter leaves the panel as it is.
    box->setCurrentIndex(2);
    // The box stays at 2 and takes neither the stored HideRight (1) nor None (0), yet the update
    // still resets the changed mark.
    panel.FilterUpdate2UI();
    QCOMPARE(box->currentIndex(), 2);
    QVERIFY(!panel.IsChanged());
}

void TestI2SPanels::pageShowsItsChoices()
{
    // The fields and channels set here differ from what SettingDefault gives, so a page that
    // ignored the parameter and showed its defaults would fail.
    cI2SParam param;
    param.SetField(kFormatOffset, 1);
    param.SetField(kClockOffset, 1);
    param.SetField(kModeOffset, ModeTDM);
    // The field holds the bit count less one: 23 is shown as "24".
    param.SetField(kBitsOffset, 23);
    param.SetField(kFrequencyOffset, 2);
    param.SetChannel(0, 4);
    param.SetChannel(1, 5);
    param.SetChannel(2, 6);
    param.SetThreshold(1800);
    const QByteArray before = BlockBytes(param);
    cI2SSetDlg page(&param);
    // Construction writes nothing.
    QCOMPARE(BlockBytes(param), before);
    QCOMPARE(page.objectName(), QStringLiteral("cI2SSetDlg"));
    QCOMPARE(Items(Combo(&page, "m_CB_LSB")), (QStringList{"MSB", "LSB"}));
    QCOMPARE(Items(Combo(&page, "m_CB_CLK")), (QStringList{"Rising Latch", "Falling Latch"}));
    QCOMPARE(Items(Combo(&page, "m_CB_PCM")), (QStringList{"I2S", "Left justified", "TDM", "PCM"}));
    QCOMPARE(Items(Combo(&page, "m_CB_Speed")), (QStringList{"2 Mhz", "10 MHz", "50 MHz"}));
    QCOMPARE(Combo(&page, "m_CB_Bits")->count(), 32);
    QCOMPARE(Combo(&page, "m_CB_Bits")->itemText(0), QStringLiteral("1"));
    QCOMPARE(Combo(&page, "m_CB_Shift")->count(), 16);
    // The page is never shown, so isVisible() would be false for every child. isHidden() tells
    // whether this box was hidden explicitly.
    QVERIFY(Combo(&page, "m_CB_Shift")->isHidden());
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    // Both flags start false, so a label that is missing altogether fails the test as well.
    bool shiftLabelHidden = false;
    bool frequencyLabel = false;
    for (const QLabel *label : labels) {
        if (label->text() == QLatin1String("Bits Shift"))
            shiftLabelHidden = label->isHidden();
        frequencyLabel = frequencyLabel || label->text() == QLatin1String("Frequnecy");
    }
    QVERIFY(shiftLabelHidden);
    QVERIFY(frequencyLabel);
    QCOMPARE(Combo(&page, "m_CB_LSB")->currentIndex(), 1);
    QCOMPARE(Combo(&page, "m_CB_CLK")->currentIndex(), 1);
    QCOMPARE(Combo(&page, "m_CB_PCM")->currentIndex(), 2);
    QCOMPARE(Combo(&page, "m_CB_Bits")->currentText(), QStringLiteral("24"));
    QCOMPARE(Combo(&page, "m_CB_Speed")->currentIndex(), 2);
    QCOMPARE(page.ChannelWidget()->Channel(0), 4);
    QCOMPARE(page.ChannelWidget()->Channel(1), 5);
    QCOMPARE(page.ChannelWidget()->Channel(2), 6);
    QCOMPARE(int(page.ThresWidget()->Threshold()), 1800);
}

// The mask has one bit set per chosen channel: 3, 8 and 15 give 0x0008 + 0x0100 + 0x8000 = 0x8108.
// The rate isn't a fixed multiple of the speed: 50 MHz gives 200 MHz, 10 MHz gives 100 MHz and 2
// MHz gives 20 MHz.
void TestI2SPanels::settingOk_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<quint64>("rate");

    QTest::newRow("50 MHz, 24 bits") << "24" << 2 << QVector<int>{0, 1, 2} << quint64(7)
                                     << quint64(200000000);
    QTest::newRow("10 MHz, 1 bit") << "1" << 1 << QVector<int>{3, 8, 15} << quint64(0x8108)
                                   << quint64(100000000);
    // Channels above 15 keep their bits (a 16-bit shift lost them).
    QTest::newRow("channels above 15")
        << "32" << 0 << QVector<int>{17, 40, 63}
        << ((quint64(1) << 17) | (quint64(1) << 40) | (quint64(1) << 63)) << quint64(20000000);
}

void TestI2SPanels::settingOk()
{
    QFETCH(QString, bits);
    QFETCH(int, speed);
    QFETCH(QVector<int>, channels);
    QFETCH(quint64, mask);
    QFETCH(quint64, rate);
    cI2SParam param;
    // These three values show what OK does with fields the test doesn't set through the page: the
    // port flag goes back to 0, the option bits 3 become 6, and the shift 5 is kept.
    param.Block()[Block::PortFlagOffset] = 1;
    param.SetField(kOptionBitOffset, 3);
    param.SetField(kShiftOffset, 5);
    cI2SSetDlg page(&param);
    // This comes before the channels are set, since one row uses numbers up to 63 for the three
    // signals.
    page.ChannelWidget()->Setup(64, 3, cChannelWidget::NoPortPicture, page.ThresWidget(), false, false);
    for (int signal = 0; signal < 3; ++signal)
        page.ChannelWidget()->SetChannel(signal, channels[signal]);
    Combo(&page, "m_CB_Bits")->setCurrentText(bits);
    Combo(&page, "m_CB_Speed")->setCurrentIndex(speed);
    Combo(&page, "m_CB_PCM")->setCurrentIndex(ModePCM);
    Combo(&page, "m_CB_LSB")->setCurrentIndex(1);
    Combo(&page, "m_CB_CLK")->setCurrentIndex(1);
    page.ThresWidget()->SetThreshold(1200);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(b[Block::PortFlagOffset]), 0);
    for (int signal = 0; signal < 3; ++signal)
        QCOMPARE(param.Channel(signal), channels[signal]);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), mask);
    // Even channel 63 fits the first 64-bit mask, so the second stays zero.
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    QCOMPARE(param.Field(kBitsOffset), bits.toInt() - 1);
    QCOMPARE(param.Field(kFrequencyOffset), speed);
    QCOMPARE(param.GetSampleRate(), rate);
    QCOMPARE(param.Field(kModeOffset), int(ModePCM));
    QCOMPARE(param.Field(kFormatOffset), 1);
    QCOMPARE(param.Field(kClockOffset), 1);
    QCOMPARE(param.Field(kFixedOneOffset), 1);
    QCOMPARE(param.Field(kOptionBitOffset), 6);
    QCOMPARE(param.Field(kShiftOffset), 5);
    QCOMPARE(param.Threshold(), 1200);
    // The block the device gets.
    QByteArray config;
    QCOMPARE(param.BuildConfigBlock(0x12349878u, &config), kConfigSize);
    // The bytes at 48 and 96 are the same for every row, while byte 51 follows the bit count less
    // one: 24 bits give 23.
    QCOMPARE(quint8(config[48]), quint8(0x1E));
    QCOMPARE(quint8(config[51]), quint8(bits.toInt() - 1));
    QCOMPARE(quint8(config[96]), quint8(0x40));
    // Each signal takes one byte from offset 8 on, so the last row puts 17, 40 and 63 at 8, 9 and
    // 10.
    for (int signal = 0; signal < 3; ++signal)
        QCOMPARE(int(quint8(config[8 + signal])), channels[signal]);
}

void TestI2SPanels::defaultsThenOk()
{
    // Values away from the defaults, so that the checks after OK prove they were replaced.
    cI2SParam param;
    param.SetField(kModeOffset, ModeLeftJustified);
    param.SetField(kBitsOffset, 7);
    param.SetField(kFrequencyOffset, 2);
    param.SetChannel(0, 9);
    cI2SSetDlg page(&param);
    page.SettingDefault();
    // The page shows 16, which OK stores as 15.
    QCOMPARE(Combo(&page, "m_CB_Bits")->currentText(), QStringLiteral("16"));
    page.SettingOK();
    for (int signal = 0; signal < 3; ++signal)
        QCOMPARE(param.Channel(signal), signal);
    QCOMPARE(param.Field(kFormatOffset), 0);
    QCOMPARE(param.Field(kClockOffset), 0);
    QCOMPARE(param.Field(kModeOffset), 0);
    QCOMPARE(param.Field(kBitsOffset), 15);
    QCOMPARE(param.Field(kFrequencyOffset), 0);
    QCOMPARE(param.GetSampleRate(), quint64(20000000));
    QCOMPARE(param.Threshold(), kDefaultThreshold);
    // Channels 0, 1 and 2 give 1 + 2 + 4 = 7. The bit of channel 9, set at the start, must not
    // linger.
    QCOMPARE(Block::Read<quint64>(param.Block(), Block::AllOnes1Offset), quint64(7));
}

LUMIDEX_TEST_MAIN(TestI2SPanels)
#include "TestI2SPanels.moc"
