// The capture-setting dialogs over their records.

#include "TestSuites.h"

#include "device/ui/GlitchFilterDlg.h"
#include "device/ui/LaThresholdManual.h"
#include "device/ui/SWGlitchFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

class TestGlitchFilterDlg : public QObject
{
    Q_OBJECT

private slots:
    void widthZeroOpensAtOne();
    void okStoresCheckedChannels();
    void swFilterAcceptsOnlyChanges_data();
    void swFilterAcceptsOnlyChanges();
    void thresholdHiddenSecondValue();
};

void TestGlitchFilterDlg::widthZeroOpensAtOne()
{
    // Width 0 lies below the slider's lowest position, so the dialog shows 1, which at 250 MHz is
    // one period of 4 ns. The odd byte in Reserved checks that the dialog carries along data it
    // does not show.
    GlitchFilterSetting setting{};
    setting.Reserved[2] = 0x42;
    GlitchFilterDlg dialog(setting, 250000000, 16);
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("hlFilterValue"));
    QCOMPARE(slider->value(), 1);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbFilterValue"))->text(), QStringLiteral("4 ns"));
    dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting without touching the slider stores the 1 that was shown, not the 0 passed in.
    QCOMPARE(dialog.Setting().Width, quint8(1));
    QCOMPARE(dialog.Setting().Reserved[2], quint8(0x42));
    // A width of 1 alone does not switch the filter on, since no channel is checked.
    QVERIFY(!isGlitchFilterEnabled(dialog.Setting()));
}

void TestGlitchFilterDlg::okStoresCheckedChannels()
{
    GlitchFilterSetting setting{};
    setting.SetChannel(3, true);
    setting.Width = 5;
    GlitchFilterDlg dialog(setting, 100000000, 32);
    // The test takes box n as channel n, so it relies on the order in which the boxes were made
    // children of their parent. The count also proves that the dialog has no check box besides the
    // 32 channel ones.
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 32);
    QVERIFY(boxes.at(3)->isChecked());
    dialog.findChild<QPushButton *>(QStringLiteral("bnSetAll"))->click();
    boxes.at(30)->setChecked(false);
    dialog.findChild<QSlider *>(QStringLiteral("hlFilterValue"))->setValue(7);
    dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    QCOMPARE(dialog.Setting().Width, quint8(7));
    // Channel 30 is bit 6 of byte 3, so clearing it after setting all leaves 0xFF - 0x40 = 0xBF.
    // Byte 4 stays 0 because setting all stops at the 32 channels of this dialog.
    QCOMPARE(dialog.Setting().Mask[3], quint8(0xBF));
    QCOMPARE(dialog.Setting().Mask[4], quint8(0));
}

void TestGlitchFilterDlg::swFilterAcceptsOnlyChanges_data()
{
    // The number selects which edit the test makes before pressing OK; 0 makes none, and OK must
    // then not end in Accepted.
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("nothing") << 0 << false;
    QTest::newRow("unit only") << 1 << true;
    QTest::newRow("a channel") << 2 << true;
    QTest::newRow("the width") << 3 << true;
}

void TestGlitchFilterDlg::swFilterAcceptsOnlyChanges()
{
    QFETCH(int, change);
    QFETCH(bool, accepted);
    SwFilterSetting setting{};
    setting.Width = 2.5;
    setting.WidthUnit = 3;
    setting.Enables[1] = 1;
    SWGlitchFilter dialog;
    dialog.SetSetting(setting);
    dialog.SetChannels(8);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QStringLiteral("2.5"));
    if (change == 1)
        dialog.findChild<QComboBox *>(QStringLiteral("cbType"))->setCurrentIndex(2);
    // Channel 1 was enabled above, so clearing is a real change. The lookup goes by object name
    // and must match the dialog's spelling, or findChild returns null.
    if (change == 2)
        dialog.findChild<QPushButton *>(QStringLiteral("pbClaer"))->click();
    if (change == 3)
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("7.123456"));
    dialog.findChild<QPushButton *>(QStringLiteral("pbOk"))->click();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // The extra decimals are cut, not rounded: 7.123456 rounded to four places would give 7.1235.
    if (change == 3)
        QCOMPARE(dialog.Setting().Width, 7.1234);
}

void TestGlitchFilterDlg::thresholdHiddenSecondValue()
{
    LaThresholdManualParams params;
    params.firstLabel = QStringLiteral("Pod A");
    params.secondLabel = QStringLiteral("Pod A");
    params.firstValue = 1.6;
    params.secondValue = 0.8;
    LaThresholdManual dialog(params);
    // The dialog is never shown, so isHidden is the right question: isVisible would be false for
    // the first spin box too. Both labels are the same here, and the second value must still come
    // back unchanged from GetValues.
    QVERIFY(dialog.findChild<QDoubleSpinBox *>(QStringLiteral("spThresB"))->isHidden());
    double a = 0;
    double b = 0;
    QVERIFY(dialog.GetValues(&a, &b));
    QCOMPARE(a, 1.6);
    QCOMPARE(b, 0.8);
}

LUMIDEX_TEST_MAIN(TestGlitchFilterDlg)
#include "TestGlitchFilterDlg.moc"
