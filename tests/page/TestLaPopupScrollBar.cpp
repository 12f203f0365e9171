/*
 * Checks the pop-up slider on its own: how a slider position turns into a value, how a move
 * reaches the value field and the signal, and that losing the focus hides the window.
 */
#include "TestSuites.h"

#include "page/ui/LaPopupScrollBar.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TestLaPopupScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void valueOfPosition_data();
    void valueOfPosition();
    void moveShowsTheValueAndSignals_data();
    void moveShowsTheValueAndSignals();
    void focusLossHides();
};

void TestLaPopupScrollBar::valueOfPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("value");
    QTest::newRow("position 0 is the offset") << 0 << 0.5;
    QTest::newRow("inside the range") << 10 << 1.5;
    // Uncapped this would be 0.5 + 100 * 0.1 = 10.5, so the result has to come from dMaximum.
    QTest::newRow("capped at the maximum") << 100 << 3.3;
}

void TestLaPopupScrollBar::valueOfPosition()
{
    QFETCH(int, position);
    QFETCH(double, value);
    LaPopupScrollBar popup;
    popup.dOffset = 0.5;
    popup.dStep = 0.1;
    popup.dMaximum = 3.3;
    popup.Slider()->setRange(0, 100);
    popup.Slider()->setValue(position);
    QCOMPARE(popup.ValueAt(position), value);
    // This helper is given no position, so it must read the one set on the slider above.
    QCOMPARE(ThresholdSliderValue(&popup), value);
}

void TestLaPopupScrollBar::moveShowsTheValueAndSignals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("shown");
    QTest::newRow("3 significant digits") << 3 << 0.125 << "1.25 V";
    // 10 * 0.19 is 1.9; rounding would show 2, so "1 V" proves that the fraction is cut.
    QTest::newRow("integer display cuts") << 0 << 0.19 << "1 V";
}

void TestLaPopupScrollBar::moveShowsTheValueAndSignals()
{
    QFETCH(int, decimals);
    QFETCH(double, step);
    QFETCH(QString, shown);
    LaPopupScrollBar popup;
    popup.dStep = step;
    popup.dMaximum = 10;
    popup.iDecimals = decimals;
    popup.strFormat = QStringLiteral("%1 V");
    popup.Slider()->setRange(0, 100);
    QSignalSpy moved(&popup, &LaPopupScrollBar::sig_sliderMoved);
    popup.Slider()->setValue(10);
    QCOMPARE(popup.ValueField()->text(), shown);
    QVERIFY(moved.count() >= 1);
}

void TestLaPopupScrollBar::focusLossHides()
{
    QWidget owner;
    // The owner deletes the popup when it leaves scope, so the test needs no delete.
    auto *popup = new LaPopupScrollBar(&owner);
    popup->setWindowFlags(Qt::Popup);
    popup->show();
    // The event is sent by hand and handled at once, so the result does not hang on which window
    // the desktop gives the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(popup, &out);
    QVERIFY(popup->isHidden());
}

LUMIDEX_TEST_MAIN(TestLaPopupScrollBar)
#include "TestLaPopupScrollBar.moc"
