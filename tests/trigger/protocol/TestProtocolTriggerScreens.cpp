// The protocol trigger dialogs opened from a real LA page's trigger menu
// under an X server, saved under build/<flavour>/screens and probed there.

#include "DeviceBindingFixture.h"
#include "InstrumentLaPage.h"
#include "ModalDriver.h"
#include "ScreenShot.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/kit/VxSpinBox.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/i2s/core/I2STriggerLayout.h"
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

} // namespace

class TestProtocolTriggerScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_page.reset(); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void i2sNotInRange();

private:
    void ChooseFromMenu(int type);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    std::unique_ptr<LaSubWindow> m_page;
};

void TestProtocolTriggerScreens::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run through scripts/test.sh)");
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(QDir().mkpath(kScreens));
    RegisterProtocolTriggerFamilies();
}

void TestProtocolTriggerScreens::init()
{
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
    QCursor::setPos(1599, 999);
    m_page = MakeInstrumentLaPage(m_standIn, QString(), QStringLiteral("SN-PTRIG"));
    QVERIFY(m_page);
    m_page->setGeometry(0, 0, 1400, 860);
    m_page->show();
    m_page->pToolBar->setEnabled(true);
    // As the connection check does: the menu lists the device's buses.
    m_page->UpdateConnectionStatus();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestProtocolTriggerScreens::ChooseFromMenu(int type)
{
    for (QAction *action : m_page->pToolBar->TriggerMenu()->actions()) {
        if (!action->isSeparator() && action->data().toInt() == type && action->isEnabled()) {
            action->trigger();
            return;
        }
    }
    QStringList entries;
    for (QAction *action : m_page->pToolBar->TriggerMenu()->actions())
        entries << action->text();
    QFAIL(qPrintable("the trigger menu has no such type: " + entries.join(", ")));
}

void TestProtocolTriggerScreens::i2sNotInRange()
{
    using namespace I2STriggerLayout;
    QImage shot;
    QString title, prefixA, prefixB;
    bool timingShown = true;
    int white = 0;
    onNextModalOf<I2S_Trigger>([&](I2S_Trigger *dialog) {
        title = dialog->windowTitle();
        dialog->findChild<QComboBox *>("cbDataBit")->setCurrentIndex(1);
        dialog->findChild<QComboBox *>("cbCompare")->setCurrentIndex(NotInRange);
        dialog->findChild<QLineEdit *>("edPatternA")->setText("F000h");
        dialog->findChild<QLineEdit *>("edPatternB")->setText("1000h");
        dialog->ChannelBox(0)->setValue(4);
        QTest::qWait(300);
        shot = ShootScreen(kScreens + "/trigger-i2s.png");
        QLabel *a = dialog->findChild<QLabel *>("lbPatternA");
        QLabel *b = dialog->findChild<QLabel *>("lbPatternB");
        prefixA = a->isVisible() ? a->text() : QString();
        prefixB = b->isVisible() ? b->text() : QString();
        timingShown = dialog->findChild<QWidget *>("gbTimeViolation")->isVisible();
        // The level entries are drawn on the screen as white fields.
        white = CountScreenColour(shot, dialog->findChild<QLineEdit *>("edPatternB"), Qt::white);
        dialog->findChild<QPushButton *>("bnOK")->click();
    });
    ChooseFromMenu(kTriggerType);
    QCOMPARE(title, QString("I2S Trigger Settings"));
    QCOMPARE(prefixA, QString(" Value > "));
    QCOMPARE(prefixB, QString(" OR Value < "));
    QVERIFY(!timingShown);
    QVERIFY2(white > 100, qPrintable(QString::number(white)));
    const TrigRecord &record = m_page->Capture()->TriggerRecord();
    QCOMPARE(record.TrigType, kTriggerType);
    const QByteArray block = m_page->Capture()->DeviceTrigBlock();
    QCOMPARE(block.size(), kBlockSize);
    QCOMPARE(int(block[8]), 4);
    // Not In Range, the bounds in order: 1000h below F000h (negative).
    QCOMPARE(int(block[61]), 5);
    QCOMPARE(block.mid(62, 4), QByteArray("\x00\x00\x00\xF0", 4));
    QCOMPARE(block.mid(70, 4), QByteArray("\x00\x00\x00\x10", 4));
}

LUMIDEX_TEST_MAIN(TestProtocolTriggerScreens)
#include "TestProtocolTriggerScreens.moc"
