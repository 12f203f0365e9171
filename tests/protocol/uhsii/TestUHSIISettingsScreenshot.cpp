// The UHS-II settings page on a real X server with every condition, check
// and range on, their buttons captioned from the block:
// build/<flavour>/screens/uhs2-settings-conditions.png.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/cUHSIISetDlg.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <cstring>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The module's settings with their defaults.
class ShotSettings : public cUHSIIParam
{
public:
    quint32 U32(int offset) const { return Word(offset); }
};
} // namespace

// Fills the parameter block directly, with no clicks, then builds the settings page on it. The
// captions checked and the saved picture therefore show how the page reads a block.
class TestUHSIISettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void pageWithItsConditions();
};

void TestUHSIISettingsScreenshot::pageWithItsConditions()
{
    ShotSettings settings;
    // Points into the block of the settings object, so the writes below must come before the page
    // is constructed from it.
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    for (int c = 0; c < kConditionCount; ++c)
        b[kCondEnableOffset + c] = 1;
    Block::Write<quint32>(b, kResponseChoiceOffset, 1);
    // Relies on the check flags lying side by side, one byte each, from the first offset to the
    // last, both included.
    for (int offset = kChkEraseBusyOffset; offset <= kVdd2DropCopyOffset; ++offset)
        b[offset] = 1;
    b[kVdd1CheckOffset] = 1;
    b[kVdd2CheckOffset] = 1;
    b[kLogFilterOffset + 3] = 1;
    Block::Write<quint32>(b, kLogDataLengthLimitOffset, 512);
    // The value and its unit are stored apart: 250 with unit 2 gives the caption "250 us" checked
    // below.
    Block::Write<quint32>(b, kWriteBusyValueOffset, 250);
    Block::Write<quint32>(b, kWriteBusyUnitOffset, 2);
    // The wrapper is a temporary laid over the block's bytes, so the mode outlives it; mode 1
    // shows as "W" in the caption.
    cUHSII_CM_CCMDTrigData(b + kCcmdConditionOffset).SetRwMode(1);
    cUHSII_MSGTrigData(b + kMsgConditionOffset).SetErrorKind(3);

    cUHSIISetDlg page(&settings);
    page.resize(980, 680);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The name must belong to an existing push button, since the result is used at once.
    const auto caption = [&page](const char *name) {
        return page.findChild<QPushButton *>(QLatin1String(name))->text();
    };
    QCOMPARE(caption("m_TrigCM_CCMD_Set"), QStringLiteral("W XXXh"));
    QCOMPARE(caption("m_TrigCM_MSG_Set"), QStringLiteral("AMSG"));
    QCOMPARE(caption("m_chk_BusyTimeBtn"), QStringLiteral("250 us"));
    // The read time was not written above, so this is the caption of its default.
    QCOMPARE(caption("m_chk_ReadTimeBtn"), QStringLiteral("10 ms"));
    QCOMPARE(caption("m_chk_VDD1_Range"), QStringLiteral("2.7 V - 3.6 V"));
    QCOMPARE(caption("m_chk_VDD2_Range"), QStringLiteral("1.7 V - 1.95 V"));
    QTest::qWait(100);
    const QImage shot = page.grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/uhs2-settings-conditions.png")));
}

LUMIDEX_TEST_MAIN(TestUHSIISettingsScreenshot)
#include "TestUHSIISettingsScreenshot.moc"
