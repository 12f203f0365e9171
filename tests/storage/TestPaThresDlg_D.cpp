// The DAC code dialog of the tuning threshold: the opening code (none yet,
// in range, beyond the slider), OK handing back the slider's code and
// Cancel keeping the opening one.

#include "TestSuites.h"

#include "storage/ui/PaThresDlg_D.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

class TestPaThresDlg_D : public QObject
{
    Q_OBJECT

private slots:
    void openingCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dac");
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
        QCOMPARE(dialog.Code(), 10000 + dac);
    }

    void okTakesTheSliderCancelKeepsTheCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("OK") << "pbOK" << 10077;
        QTest::newRow("Cancel") << "pbCancel" << 10123;
    }
    void okTakesTheSliderCancelKeepsTheCode()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        PaThresDlg_D dialog(10123);
        dialog.show();
        dialog.findChild<QSlider *>("horizontalSlider")->setValue(77);
        QCOMPARE(dialog.findChild<QProgressBar *>("progressBar")->text(), QString("77"));
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(dialog.Code(), code);
    }
};

LUMIDEX_TEST_MAIN(TestPaThresDlg_D)
#include "TestPaThresDlg_D.moc"
