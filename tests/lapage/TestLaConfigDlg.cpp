// The "Memory Usage" form over its rules: what it opens with, what OK hands
// back, and the channel slider across the transitional-storage switch.

#include "TestSuites.h"

#include "lapage/ui/LaConfigDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

// The constructor takes the memory in MiB, the trigger position, then the channel count, the
// maximum and the minimum in that order, and last the device memory in bytes, the sample rate and
// the budget.
class TestLaConfigDlg : public QObject
{
    Q_OBJECT
private slots:
    void okHandsBackTheChoice()
    {
        // The device has 4000 MiB, and 250 of them are 6.25 %, so the slider opens at 6. OK hands
        // back 6 % of 4194304000 bytes, which is 251658240. A trigger position of 5 falls under
        // the first entry, "< 10%", and comes back as 10.
        LaConfigDlg dialog(250, 5, 12, 32, 4, 4194304000, 500000000, 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Memory Usage"));
        QCOMPARE(dialog.lbAvailableMemory->text(), QStringLiteral("Available Device Memory:"));
        QCOMPARE(dialog.horizontalSlider->value(), 6);
        QCOMPARE(dialog.cbTrigPos->currentText(), QStringLiteral("< 10%"));
        QCOMPARE(dialog.slChannel->value(), 2); // 4, 8, 16, 32: 12 opens at 16
        QCOMPARE(dialog.GetChannelCount(), 16);
        QVERIFY(dialog.lbRecordTime->isEnabled());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Saving a picture does not create missing folders, so the folder is made first.
        QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
        dialog.grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/la-memory-dialog.png"));
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.i64SelectedMemory, qint64(251658240));
        QCOMPARE(dialog.iTrigPosPercent, 10);
        QVERIFY(!dialog.fTransitional);
    }

    void equalChannelLimitsDisableTheSlider()
    {
        LaConfigDlg dialog(250, 50, 16, 16, 16, 4194304000, 500000000, 0);
        QVERIFY(!dialog.slChannel->isEnabled());
        QVERIFY(!dialog.pbChannel->isEnabled());
    }

    void smallDeviceMemoryFixesTheSlider()
    {
        // With just 2 MiB in the device there is no smaller share to offer, so the slider is stuck
        // at 100.
        LaConfigDlg dialog(2, 50, 16, 32, 4, 2097152, 500000000, 0);
        QVERIFY(!dialog.horizontalSlider->isEnabled());
        QCOMPARE(dialog.horizontalSlider->value(), 100);
        // No device memory and no budget: nothing to take a share of.
        LaConfigDlg none(250, 50, 16, 32, 4, 0, 0, 0);
        QCOMPARE(none.lbMemoryPerCh->text(), QStringLiteral("---"));
        // Even without a base the dialog hands back the 2 MiB minimum and not zero.
        QCOMPARE(none.GetSelectedMemoryBytes(), qint64(2097152));
    }

    // Each mode keeps its own slider position across the switch.
    void transitionalStorageKeepsEachPosition()
    {
        LaConfigDlg dialog(250, 50, 8, 32, 4, 4194304000, 500000000, 0);
        // Transitional storage has its own list, 16 and 32, beside the ordinary steps 4, 8, 16,
        // 32. The same slider position thus means different counts in the two modes.
        dialog.SetTransitionalStorage(false, {16, 32}, true);
        QCOMPARE(dialog.slChannel->value(), 1); // 8 of 4, 8, 16, 32
        dialog.slChannel->setValue(3);
        QCOMPARE(dialog.GetChannelCount(), 32);
        dialog.ckTrMode->click();
        QVERIFY(dialog.fTransitional);
        QCOMPARE(dialog.slChannel->maximum(), 1);
        QCOMPARE(dialog.slChannel->value(), 0); // the first entry that reaches 8
        QCOMPARE(dialog.GetChannelCount(), 16);
        // The recording time cannot be told in transitional mode, so its label shows dashes and is
        // greyed.
        QCOMPARE(dialog.lbRecordTime->text(), QStringLiteral("---"));
        QVERIFY(!dialog.lbRecordTime->isEnabled());
        dialog.ckTrMode->click();
        // The position left before the switch returns. Had it been worked out from the 16 channels
        // of the other mode, it would be 2.
        QCOMPARE(dialog.slChannel->value(), 3);
        QCOMPARE(dialog.GetChannelCount(), 32);
        QVERIFY(dialog.lbRecordTime->isEnabled());
    }

    void slotChoiceComesBackUnchanged()
    {
        LaConfigDlg dialog(250, 50, 16, 32, 4, 4194304000, 2000000000, 0);
        dialog.SetSlotChoice(true, true);
        QVERIFY(dialog.raUseSlotB->isChecked());
        QVERIFY(dialog.raUseSlotA->isHidden());
        // Calls the slot directly because the dialog is not shown; fUseSlotB is read after OK has
        // run.
        dialog.on_okButton_clicked();
        QVERIFY(dialog.fUseSlotB);
    }
};

LUMIDEX_TEST_MAIN(TestLaConfigDlg)
#include "TestLaConfigDlg.moc"
