// The SD / eMMC data trigger dialog on a real LA page under an X server: a
// page whose record came from an eMMC capture with the data trigger on
// opens "SD/eMMC Data Trigger Settings" from its toolbar, with a pattern
// after READ commands; saved as build/<flavour>/screens/trigger-sd-data.png
// with the block the page sent; its probe dialog on the MMC probe as
// sd-probe-select.png.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "SDParamBlockFixture.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/storage/sd/core/SDDataTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SD_ChSetting.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"
#include "trigger/storage/sd/ui/SD_Data_Trigger.h"
#include "trigger/ui/LaTrigDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {
const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);
} // namespace

class TestSDDataTriggerScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void convertedEmmcPageDataTrigger();

private:
    StandInControl m_standIn;
};

void TestSDDataTriggerScreens::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
    RegisterProtocolTriggerFamilies();
}

void TestSDDataTriggerScreens::convertedEmmcPageDataTrigger()
{
    TestHome home;
    QDir().mkpath(home.settingsFolder());
    ReloadEnvSettings();
    QCursor::setPos(1599, 999);
    std::unique_ptr<LaSubWindow> page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-SDDATA"));
    QVERIFY(page);
    page->setGeometry(0, 0, 1400, 860);
    page->show();
    page->pToolBar->setEnabled(true);
    page->UpdateToolbarForDevice(true);
    page->UpdateConnectionStatus();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // The record of a page converted from an eMMC capture, 8-bit, with its
    // data trigger on.
    const QByteArray block = SDParamBlockFixture(true, true, 2);
    TrigRecord &record = page->Capture()->TriggerRecord();
    ProtocolTriggerRecord::Build(&record, 1310,
                                 ProtocolTriggerRecord::Setup::FromBlock(block, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(record.TrigType, SDDataTriggerLayout::kTriggerType);

    QString title;
    bool emmc = false, eightBits = false, pictureShown = false, probePicture = false;
    int green = 0;
    onNextModalOf<SD_Data_Trigger>([&](SD_Data_Trigger *dialog) {
        title = dialog->windowTitle();
        emmc = dialog->EmmcRadio()->isChecked();
        eightBits = dialog->WidthRadio(8)->isChecked();
        SD_DataTrigDetail *detail = dialog->Detail();
        detail->PatternSizeBox()->setCurrentIndex(detail->PatternSizeBox()->findData(4));
        const char *bytes[4] = {"AAh", "BBh", "CXh", "DDh"};
        for (int i = 0; i < 4; ++i)
            detail->PatternEdit(i)->setText(QLatin1String(bytes[i]));
        detail->ReadAddressEdit(0)->setText(QStringLiteral("00h"));
        detail->ReadAddressEdit(1)->setText(QStringLiteral("10h"));
        QTest::qWait(300);
        const QImage shot = ShootScreen(kScreens + "/trigger-sd-data.png");
        pictureShown = detail->PatternPicture()->isVisible();
        green = CountScreenColour(shot, detail->PatternPicture(), QColor(0, 128, 0));
        // The probe dialog of an eMMC bus (the converted page's LA probe):
        // the MMC probe chosen shows its picture and lists.
        onNextModalOf<SD_ChSetting>([&](SD_ChSetting *probe) {
            probe->ProbeButton(SDProbeSetting::Mmc)->click();
            QTest::qWait(300);
            ShootScreen(kScreens + "/sd-probe-select.png");
            probePicture = probe->Picture(SDProbeSetting::Mmc)->isVisible() &&
                           !probe->Picture(SDProbeSetting::Mmc)->pixmap(Qt::ReturnByValue).isNull() &&
                           probe->MmcRows()->isVisible();
            probe->findChild<QPushButton *>("bnOK")->click();
        });
        dialog->ProbeButton()->click();
        dialog->OkButton()->click();
    });
    emit page->pToolBar->sig_TrigTypeSelected(SDDataTriggerLayout::kTriggerType, 0);
    QCOMPARE(title, QStringLiteral("SD/eMMC Data Trigger Settings"));
    QVERIFY(emmc && eightBits);
    QVERIFY(pictureShown);
    QVERIFY(probePicture);
    QVERIFY2(green > 100, qPrintable(QString::number(green)));
    const QByteArray sent = page->Capture()->DeviceTrigBlock();
    QCOMPARE(sent.size(), 504);
    QCOMPARE(m_standIn.lastBlock("paSendCmd"), sent);
    // The MMC probe's CLK on its channel 7 (+ 32), the block's numbering
    // without the instrument's four.
    QCOMPARE(int(quint8(sent[8])), 39 - 4);
    // The pattern's last byte first; the C nibble of CXh alone is cared.
    QCOMPARE(sent.mid(137 + (520 - 489), 4), QByteArray("\xDD\xC0\xBB\xAA", 4));
    QCOMPARE(sent.mid(137 + (536 - 489), 4), QByteArray("\xFF\xF0\xFF\xFF", 4));
    // CMD17 compares the address's two low bytes.
    QCOMPARE(sent.mid(216 + 1, 2), QByteArray("\x05\x51", 2));
    QCOMPARE(sent.mid(216 + 3, 2), QByteArray("\x00\x10", 2));
    QVERIFY(QFileInfo(kScreens + "/trigger-sd-data.png").size() > 0);
    page.reset();
}

LUMIDEX_TEST_MAIN(TestSDDataTriggerScreens)
#include "TestSDDataTriggerScreens.moc"
