// What the program sets up for the protocol framework at start-up: the
// Schmitt thresholds of a protocol page edited in the LA threshold dialog,
// and the storage channel widget of every settings page.

#include "ModalDriver.h"
#include "TestSuites.h"

#include "app/ui/ProgramProtocols.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

class TestProgramProtocols : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the other test functions. The module table goes back to its
    // start-up state first and the installation follows, so both tests run on what
    // InstallProgramProtocols sets up.
    void initTestCase()
    {
        ProtocolModuleTable::RestoreStartUpState();
        InstallProgramProtocols();
    }
    void schmittButtonOpensTheThresholdDialog_data();
    void schmittButtonOpensTheThresholdDialog();
    void settingsPagesCarryTheStorageWidget();
};

void TestProgramProtocols::schmittButtonOpensTheThresholdDialog_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestProgramProtocols::schmittButtonOpensTheThresholdDialog()
{
    QFETCH(bool, ok);
    cThresWidget widget;
    widget.ShowSchmittControls(true);
    const qint32 values[8] = {1650, 1650, 1650, 1650, 1800, 1800, 1800, 1800};
    widget.SetSchmittThresholds(values);
    widget.findChild<QCheckBox *>("m_ckSchmitt")->click();
    bool schmittLocked = false;
    int groupsShown = 0;
    // The handler has to be registered before the click on m_bnSchmitt, because a modal dialog
    // holds that click until it is closed. The handler closes it with OK or Cancel, and the locals
    // it fills by reference are read only afterwards.
    onNextModal([&](QWidget *dialog) {
        schmittLocked = !dialog->findChild<QCheckBox *>("ckSchmitt")->isEnabled();
        // isVisibleTo asks whether a slider would show if the dialog did, so a slider counts
        // unless it, or a parent below the dialog, is hidden.
        for (const char *name : {"slThreshold1", "slThreshold2", "slThreshold3", "slThreshold4"})
            groupsShown += dialog->findChild<QSlider *>(name)->isVisibleTo(dialog) ? 1 : 0;
        dialog->findChild<QSlider *>("slThreshold1")->setValue(20);
        dialog->findChild<QPushButton *>(ok ? "pbOK" : "pbCancel")->click();
    });
    widget.findChild<QToolButton *>("m_bnSchmitt")->click();
    QVERIFY(schmittLocked);
    QCOMPARE(groupsShown, 4);
    qint32 now[8];
    widget.GetSchmittThresholds(now);
    // Slider position 20 reads back as 1000 after OK, while Cancel keeps the 1650 set at the
    // start. Entry 1 stays at 1650 either way.
    QCOMPARE(now[0], ok ? 1000 : 1650);
    QCOMPARE(now[1], ok ? 1650 : 1650);
    QCOMPARE(widget.SchmittButtonText(), ok ? QStringLiteral("ON") : QStringLiteral("..."));
    // After Cancel the widget reports Schmitt as off, even though m_ckSchmitt was clicked before
    // the dialog opened.
    QCOMPARE(widget.IsSchmittOn(), ok);
}

void TestProgramProtocols::settingsPagesCarryTheStorageWidget()
{
    struct Page : cCommonSetDlg
    {
        void SettingOK() override {}
        void SettingDefault() override {}
    } page;
    // qobject_cast gives null for a missing widget and for one of another class, so either case
    // fails here.
    QVERIFY(qobject_cast<KDN_ChannelWidget *>(page.StorageChannelWidget()));
}

LUMIDEX_TEST_MAIN(TestProgramProtocols)
#include "TestProgramProtocols.moc"
