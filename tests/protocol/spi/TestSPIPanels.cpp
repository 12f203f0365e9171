// The SPI filter panel and settings page offscreen: apply hides rows,
// update brings the controls back, a new panel keeps a loaded filter, and
// the page writes the parameter block.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/spi/core/SPILayout.h"
#include "protocol/spi/core/cSPIFilter.h"
#include "protocol/spi/core/cSPIParam.h"
#include "protocol/spi/ui/SPIFilterWidget.h"
#include "protocol/spi/ui/cSPISetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "protocol/core/cProtocolSettingStore.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "storage/ui/ProtocolSettingsPage.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include <QGridLayout>

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// W must be the control's class or a base of it, and name its Qt object name. findChild gives null
// when either does not match, and the tests use the result directly, so renaming a control in the
// panel means renaming it here too.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// Frame 1: SDI 41 42 / SDO 00 FF; frame 2: SDI 43 / SDO 80.
void Capture(ProtocolBusFixture &f)
{
    // In a data word the low byte is SDI and the next byte SDO, so 0xFF42 is SDI 42 with SDO FF. A
    // word with only the start bit opens a frame and carries no bytes. Two frames with two sides
    // each give four rows: SDI 1, SDO 1, SDI 2, SDO 2, the order of the letters in the expected
    // strings.
    f.Run(ProtocolBusFixture::Words({kFrameStartBit, kWordValidBit | 0x0041, kWordValidBit | 0xFF42, kFrameStartBit,
                                     kWordValidBit | 0x8043}));
}
} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestSPIPanels : public QObject
{
    Q_OBJECT
private slots:
    void applyHidesRows_data();
    void applyHidesRows();
    void updateRestoresBothSides();
    void newPanelKeepsALoadedFilter();
    void settingPage_data();
    void settingPage();
    void idleControls();
    void channelMask_data();
    void channelMask();
    void pageFitsTheSettingsDialog();
};

// In "shown" each letter is one captured row, y for visible and n for hidden. A pattern hides the
// rows that match it: SDI 41 is found only in the first frame's SDI row, hence "nyyy".
void TestSPIPanels::applyHidesRows_data()
{
    QTest::addColumn<QString>("sdi");
    QTest::addColumn<bool>("notSdi");
    QTest::addColumn<QString>("sdo");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("SDI 41") << "41" << false << "" << 0 << "nyyy" << true;
    QTest::newRow("SDI 41,42") << "41,42" << false << "" << 0 << "nyyy" << true;
    // Values separated by a blank are alternatives: no row holds both 41 and 43, yet both SDI rows
    // go. The h suffix is accepted as part of the hex notation.
    QTest::newRow("SDI 41h 43h") << "41h 43h" << false << "" << 0 << "nyny" << true;
    // The Not box alone is no condition, so the filter must stay disabled instead of hiding every
    // SDI row.
    QTest::newRow("Not SDI without text stays off") << "" << true << "" << 0 << "yyyy" << false;
    // Side index 2 hides the second and fourth rows, the SDO ones. It enables the filter although
    // neither side has a pattern.
    QTest::newRow("SDO side hidden without pattern") << "" << false << "" << 2 << "ynyn" << true;
    QTest::newRow("SDO 80") << "" << false << "80" << 0 << "yyyn" << true;
}

void TestSPIPanels::applyHidesRows()
{
    QFETCH(QString, sdi);
    QFETCH(bool, notSdi);
    QFETCH(QString, sdo);
    QFETCH(int, side);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    // The panel works on the fixture's module. Declared after the fixture, it is destroyed before
    // it.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QLineEdit>(panel.get(), "m_leSDI")->setText(sdi);
    Child<QCheckBox>(panel.get(), "m_ckNotSDI")->setChecked(notSdi);
    Child<QLineEdit>(panel.get(), "m_leSDO")->setText(sdo);
    Child<QComboBox>(panel.get(), "m_cbCh")->setCurrentIndex(side);
    // Setting the controls leaves the block to FilterApply, so the enabled byte and the visible
    // rows are compared only after this call.
    panel->FilterApply();
    QCOMPARE(f.module.Filter()->Block()[kEnabledOffset] != 0, enabled);
    QCOMPARE(f.Shown(), shown);
}

// The round trip runs from controls to block and back. No capture is needed, because only the
// block and the controls are compared.
void TestSPIPanels::updateRestoresBothSides()
{
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QLineEdit>(panel.get(), "m_leSDI")->setText(QStringLiteral("41 42"));
    // The comma and the lower case are deliberate: the update must bring back the text as typed,
    // not one rebuilt from the parsed bytes.
    Child<QLineEdit>(panel.get(), "m_leSDO")->setText(QStringLiteral("ff,00"));
    Child<QCheckBox>(panel.get(), "m_ckNotSDO")->setChecked(true);
    panel->FilterApply();
    panel->FilterClear();
    // Shows that the controls really are empty, so the texts found later can only come from the
    // update.
    QVERIFY(Child<QLineEdit>(panel.get(), "m_leSDO")->text().isEmpty());
    // The enabled byte is set by hand so that the update starts from an active filter, whatever
    // the clear left in that byte.
    f.module.Filter()->Block()[kEnabledOffset] = 1;
    panel->FilterUpdate2UI();
    QCOMPARE(Child<QLineEdit>(panel.get(), "m_leSDI")->text(), QStringLiteral("41 42"));
    QCOMPARE(Child<QLineEdit>(panel.get(), "m_leSDO")->text(), QStringLiteral("ff,00"));
    QVERIFY(Child<QCheckBox>(panel.get(), "m_ckNotSDO")->isChecked());
    QVERIFY(!Child<QCheckBox>(panel.get(), "m_ckNotSDI")->isChecked());
    // Filling the controls from the block must not count as an edit by the user.
    QVERIFY(!panel->IsChanged());
}

void TestSPIPanels::newPanelKeepsALoadedFilter()
{
    // A page file's filter: patterns and hidden side, no typed texts.
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    QByteArray block(kFilterSize, '\0');
    // The block begins with its own size. Everything not written below stays zero, including the
    // Not flags and the typed texts.
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    block[kOnOffset[Sdi]] = 1;
    Block::Write<qint32>(block.data(), kPatternOffset[Sdi], 0x43);
    // Each pattern value takes four bytes, so the second one lies 4 bytes after the first. The
    // count must cover both.
    Block::Write<qint32>(block.data(), kPatternOffset[Sdi] + 4, 0x7);
    Block::Write<qint32>(block.data(), kCountOffset[Sdi], 2);
    Block::Write<qint32>(block.data(), kHiddenSideOffset, 2);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    // Checked after the panel exists, so building it must not have reset the filter. Row 1 holds
    // 41 42 and stays, row 3 holds 43 and goes, and side 2 hides both SDO rows.
    QCOMPARE(f.Shown(), QStringLiteral("ynnn"));
    // Without typed texts the panel builds the text from the pattern values: two hex digits and a
    // blank for each, the last one included.
    QCOMPARE(Child<QLineEdit>(panel.get(), "m_leSDI")->text(), QStringLiteral("43 07 "));
    QCOMPARE(Child<QComboBox>(panel.get(), "m_cbCh")->currentIndex(), 2);
    // Applied as shown, the filter is the same.
    panel->FilterApply();
    QCOMPARE(f.Shown(), QStringLiteral("ynnn"));
}

// The rate is the sampling rate expected for the speed choice. It is not one fixed multiple: 2 and
// 10 MHz give ten times the clock, 50 MHz four times.
void TestSPIPanels::settingPage_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint64>("rate");

    QTest::newRow(" 2 MHz") << 0 << 4 << quint64(20000000);
    QTest::newRow("10 MHz") << 1 << 6 << quint64(100000000);
    QTest::newRow("50 MHz") << 2 << 8 << quint64(200000000);
}

void TestSPIPanels::settingPage()
{
    QFETCH(int, speed);
    QFETCH(int, bits);
    QFETCH(quint64, rate);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cSPIParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    QCOMPARE(Child<QComboBox>(page.get(), "m_CB_Speed")->itemText(0), QStringLiteral(" 2 MHz"));
    QCOMPARE(Child<QComboBox>(page.get(), "m_CB_RpFmt")->count(), 2);
    Child<QComboBox>(page.get(), "m_CB_Speed")->setCurrentIndex(speed);
    // The list of word lengths starts at 4 bits, so index 0 is 4 and 8 bits is index 4.
    Child<QComboBox>(page.get(), "m_CB_Bits")->setCurrentIndex(bits - 4);
    Child<QComboBox>(page.get(), "m_CB_CS")->setCurrentIndex(1);
    page->ChannelWidget()->SetChannel(3, 9);
    page->SettingOK();
    // The pointer is taken once and read again after the second SettingOK, so the parameter block
    // has to stay in place between the two.
    const quint8 *b = param->Block();
    QCOMPARE(Block::Read<quint64>(b, 16), rate);
    QCOMPARE(param->Field(kDataBitsOffset), bits);
    QCOMPARE(param->Field(kChipSelectOffset), 1);
    QCOMPARE(param->Field(kFrequencyOffset), speed);
    QCOMPARE(param->Field(kIdleOffset), 0); // the idle controls are hidden at 0
    QCOMPARE(param->Channel(3), 9);
    // Channels 0, 1 and 2 keep their bits (0x7) and the moved one sets bit 9 (0x200), while bit 3
    // is clear. The second mask word at 40 stays zero.
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x0207));
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));

    // SettingDefault resets the controls and SettingOK writes them to the block. The mask
    // returning to 0x000F shows that the channel moved to 9 is back on 3.
    page->SettingDefault();
    page->SettingOK();
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(200000000));
    QCOMPARE(param->Field(kDataBitsOffset), 8);
    QCOMPARE(param->Field(kIdleOffset), 0);
    QCOMPARE(param->Field(kChipSelectOffset), 0);
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x000F));
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(param->Field(kOptionBitOffset), 3);
}

void TestSPIPanels::idleControls()
{
    // One slider step is 5 units: 50 gives 10 and 1000 gives 200. Above 1000 the value is first
    // divided by 1000, so 200000 becomes 200 and then step 40.
    QCOMPARE(cSPISetDlg::GetIdleValue(50), 10);
    QCOMPARE(cSPISetDlg::GetIdleValue(1000), 200);
    QCOMPARE(cSPISetDlg::GetIdleValue(200000), 40);
    // Unit 1 is ns and 0 is us. The limit belongs to ns: 1000 still fits, 1001 does not.
    QCOMPARE(cSPISetDlg::GetIdleUnit(1000), 1);
    QCOMPARE(cSPISetDlg::GetIdleUnit(1001), 0);
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonSetDlg> base(ProtocolModule_CreateSettingDlg(&f.module, 0));
    auto *page = static_cast<cSPISetDlg *>(base.get());
    // isHidden reads the control's own state. The page is never shown here, so isVisible would be
    // false for every control and prove nothing.
    QVERIFY(page->IdleSlider()->isHidden());
    QCOMPARE(page->IdleSlider()->value(), 0);
    page->IdleSlider()->setValue(40);
    page->IdleUnitButton()->setText(QStringLiteral("ns"));
    QCOMPARE(page->IdleValue(), 200);
    page->on_m_btnIdleUnit_clicked();
    QCOMPARE(page->IdleUnitButton()->text(), QStringLiteral("us"));
    // The slider stays at 40 when the unit changes, so the same 200 now counts in us and the value
    // grows to 200000. The label shows the bare number, the button the unit.
    QCOMPARE(page->IdleValue(), 200000);
    QCOMPARE(page->IdleValueLabel()->text(), QStringLiteral("200"));
}

void TestSPIPanels::channelMask_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<quint64>("mask");

    QTest::newRow("first four") << QVector<int>{0, 1, 2, 3} << quint64(0xF);
    QTest::newRow("16 and 31") << QVector<int>{16, 31} << quint64(0x80010000);
    // The 1 is widened before the shift, as shifting a 32-bit int by 40 or 63 is undefined.
    QTest::newRow("40 and 63") << QVector<int>{40, 63} << ((quint64(1) << 40) | (quint64(1) << 63));
    // Channels outside 0 to 63 must add nothing, neither wrapping round nor disturbing the others:
    // only channel 2 remains, which is 0x4.
    QTest::newRow("64 and -1 have no bit") << QVector<int>{64, -1, 100, 2} << quint64(0x4);
}

void TestSPIPanels::channelMask()
{
    QFETCH(QVector<int>, channels);
    QFETCH(quint64, mask);
    // The masks are made one channel at a time and joined, so each channel's bit is tested on its
    // own.
    quint64 got = 0;
    for (int c : channels)
        got |= Block::ChannelMask({c});
    QCOMPARE(got, mask);
}

LUMIDEX_TEST_MAIN(TestSPIPanels)
#include "TestSPIPanels.moc"

namespace {
// A page without an instrument: the dialog lists nothing and shows no
// settings page of its own, but keeps its fixed room for one.
class BarePage : public ProtocolSettingsPage
{
public:
    // The target holds pointers to the module and the store, so both must outlive the page. The
    // test declares them first for that reason.
    explicit BarePage(ProtocolSettingsTarget target) : m_target(target) {}
    ProtocolSettingsTarget ProtocolSettings() override { return m_target; }
    bool HasUnsavedChanges() const override { return false; }
    qint64 PageRecordCount() override { return 0; }
    void SaveFile() override {}
    void SetGraphMode(bool) override {}
    void SetFWID(uint, bool) override {}
    void ClearGraphicItem() override {}
    void SetModel() override {}

private:
    ProtocolSettingsTarget m_target;
};
} // namespace

// In the protocol settings dialog, whose size is fixed, the page gets the
// room it asks for: the channel preview at its bottom is whole.
void TestSPIPanels::pageFitsTheSettingsDialog()
{
    ProtocolBusFixture f(kReportedId);
    cProtocolSettingStore store(&f.module, 1);
    store.SetIdAt(0, kReportedId);
    store.SetNameAt(0, QStringLiteral("SPI"));
    BarePage bare({&f.module, &store, 10, int(kReportedId)});
    KDN_PAProtocolDlg dialog(&bare);
    auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    // The page as the dialog shows a chosen protocol's: in its grid.
    cCommonSetDlg *page = ProtocolModule_CreateSettingDlg(&f.module, 0);
    QVERIFY(page);
    // Adding the page to the grid gives it a parent widget, which then owns it. That is why no
    // unique_ptr holds it here, unlike in the other tests.
    grid->addWidget(page, 0, 0);
    dialog.show();
    // Sizes and visibility are final only once the window is shown and laid out, so the
    // measurements below have to wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(page->height() >= page->minimumSizeHint().height(),
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(page->height()).arg(page->minimumSizeHint().height())));
    auto *preview = page->findChild<QWidget *>(QStringLiteral("m_DetectDataRateWft"));
    QVERIFY(preview && preview->isVisible());
    // Within the dialog's room for the page, not below its buttons.
    QWidget *room = page->parentWidget();
    // mapTo needs an ancestor of the preview, which the page's parent is. The rectangle is then in
    // the coordinates of room->rect(), and contains() demands all of it.
    const QRect shown(preview->mapTo(room, QPoint(0, 0)), preview->size());
    QVERIFY2(room->rect().contains(shown), qPrintable(QStringLiteral("preview to %1 in %2 pixels")
                                                          .arg(shown.bottom())
                                                          .arg(room->height())));
    page->ChannelWidget()->StopDataRateDetection();
}
