// The DAC code dialog of the tuning threshold: the opening code (none yet,
// in range, beyond the slider), OK (or Return) handing back the slider's
// code and Cancel (or Escape) keeping the opening one.

#include "TestSuites.h"

#include "storage/ui/PaThresDlg_D.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

// Checks how a threshold code maps to the dialog's slider and back. A code is 10000 plus the DAC
// value, so 10123 opens at 123; 10000 and the lower codes tested open at 40, and 10400 stops at
// the slider's end, 255. The first data-driven test opens a code and accepts it untouched, the
// second moves the slider and leaves by a button or a key. Both use show() instead of exec(), so
// the test goes on and can act on the open dialog.
class TestPaThresDlg_D : public QObject
{
    Q_OBJECT

private slots:
    void openingCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dac");
        // 10000 would work out as DAC 0, but it counts as no value and opens at 40 as well.
        QTest::newRow("no value 10000") << 10000 << 40;
        QTest::newRow("no value 0") << 0 << 40;
        QTest::newRow("no value 800") << 800 << 40;
        QTest::newRow("DAC 123") << 10123 << 123;
        QTest::newRow("DAC 255") << 10255 << 255;
        QTest::newRow("beyond the slider") << 10400 << 255;
    }
    void openingCode()
    {
        QFETCH(int, code);
        QFETCH(int, dac);
        PaThresDlg_D dialog(code);
        dialog.show();
        auto *bar = dialog.findChild<QProgressBar *>("progressBar");
        QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider")->value(), dac);
        QCOMPARE(bar->value(), dac);
        QCOMPARE(bar->text(), QString::number(dac));
        QCOMPARE(dialog.windowTitle(), QString("Threshold Settings"));
        dialog.findChild<QPushButton *>("pbOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK returns the slider's code even when nothing was moved: an opening code of 0 comes
        // back as 10040, and 10400 as 10255.
        QCOMPARE(dialog.Code(), 10000 + dac);
    }

    // The buttons and their keys: Return is OK's (its default button),
    // Escape Cancel's.
    void okTakesTheSliderCancelKeepsTheCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        // The code expected on return; the opening code is 10123 in each row.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        // Key 0 means that the named button is clicked; the rows with a key leave the button name
        // empty.
        QTest::newRow("OK") << "pbOK" << 0 << 10077 << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "pbCancel" << 0 << 10123 << int(QDialog::Rejected);
        QTest::newRow("Return") << "" << int(Qt::Key_Return) << 10077 << int(QDialog::Accepted);
        QTest::newRow("Enter") << "" << int(Qt::Key_Enter) << 10077 << int(QDialog::Accepted);
        QTest::newRow("Escape") << "" << int(Qt::Key_Escape) << 10123 << int(QDialog::Rejected);
    }
    void okTakesTheSliderCancelKeepsTheCode()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(int, result);
        PaThresDlg_D dialog(10123);
        dialog.show();
        auto *slider = dialog.findChild<QSlider *>("horizontalSlider");
        // Differs from the opening 123, so 10077 can come from the slider alone and 10123 from the
        // kept code alone.
        slider->setValue(77);
        QCOMPARE(dialog.findChild<QProgressBar *>("progressBar")->text(), QString("77"));
        // The key goes to the slider, which ignores Return, Enter and Escape; Qt then passes the
        // event up to the dialog, where it acts as OK or Cancel.
        if (key)
            QTest::keyClick(slider, Qt::Key(key));
        else
            dialog.findChild<QPushButton *>(button)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.Code(), code);
    }
};

LUMIDEX_TEST_MAIN(TestPaThresDlg_D)
#include "TestPaThresDlg_D.moc"
