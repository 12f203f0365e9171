// The voltage range dialog offscreen: where the scale puts a voltage, where
// the handles are grabbed, dragging them, Default and a scale without range.

#include "TestSuites.h"

#include "storage/ui/cVoltChk.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Opens the voltage range dialog on a record built here, sends it mouse events, and compares its
// limits, handle areas and range text with the geometry of the drawing area. Voltages are whole
// hundredths of a volt, so 350 is 3.5 V. Tests that measure positions show the dialog first,
// because the drawing area gets its final place from the layout. A drag takes its start from
// HandleArea() and its end from VoltageY(), so those two must agree with what the mouse handling
// accepts.
VoltageCheckRange VoltRange(int a, int b, int min, int max, int vdd = 0)
{
    // The defaults 11 and 22 are marker values: okAndCancel expects them back unchanged, and the
    // Default button does not use them.
    return VoltageCheckRange{a, b, 11, 22, min, max, vdd};
}

void SendMouse(cVoltChk &dialog, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // Positions are in the dialog's own coordinates. The event goes straight to the dialog, so it
    // arrives there whichever child widget lies under the point.
    QMouseEvent event(type, pos, dialog.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &event);
}

// Grabs the handle at `from`, drags it to `to` and lets it go.
void Drag(cVoltChk &dialog, const QPoint &from, const QPoint &to)
{
    SendMouse(dialog, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move has no button of its own, so the first argument is NoButton while the held left
    // button stays in the second. The halfway stop makes the drag pass through a point between the
    // ends.
    SendMouse(dialog, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QString RangeText(const cVoltChk &dialog)
{
    return dialog.findChild<QLabel *>("m_ShowRange")->text();
}
} // namespace

class TestcVoltChk : public QObject
{
    Q_OBJECT

    std::unique_ptr<cVoltChk> Open(const VoltageCheckRange &range)
    {
        auto dialog = std::make_unique<cVoltChk>(range);
        dialog->show();
        // QVERIFY expands to a plain return and cannot be used in a function that returns a value,
        // so failure is reported as null and each caller verifies the pointer.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        return dialog;
    }

private slots:
    void form();
    void geometry_data();
    void geometry();
    void drag_data();
    void drag();
    void handlesPass();
    void defaultThenGrab();
    void scaleLabels();
    void noRange_data();
    void noRange();
    void okAndCancel_data();
    void okAndCancel();
};

void TestcVoltChk::form()
{
    // A is given above B here, yet the text below puts 0.6 V first: it orders the limits by size,
    // not by handle.
    cVoltChk dialog(VoltRange(350, 60, 0, 400));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Voltage Range Settings"));
    QCOMPARE(dialog.size(), QSize(767, 460));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.findChild<QWidget *>("wdDraw"));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QStringLiteral("Voltage Check Range: "));
    const struct
    {
        const char *name, *text;
    } buttons[] = {{"bnDefault", "Default"}, {"bnOK", "OK"}, {"bnCancel", "Cancel"}};
    for (const auto &b : buttons) {
        auto *button = dialog.findChild<QPushButton *>(b.name);
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString(b.text));
        QVERIFY2(!button->icon().isNull(), b.name);
    }
    QCOMPARE(RangeText(dialog), QStringLiteral(" 0.6 V < VDD1 < 3.5 V"));
}

void TestcVoltChk::geometry_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("VCC drop 0-400") << 0 << 400 << 350 << 60;
    QTest::newRow("VDD1 0-500") << 0 << 500 << 270 << 360;
    QTest::newRow("VDD2 150-250") << 150 << 250 << 170 << 195;
}

// The scale runs from 20 below the drawing area's top (maximum) to 19 above
// its bottom (minimum); a handle is grabbed over its picture, centred on
// its limit's height.
void TestcVoltChk::geometry()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, a);
    QFETCH(int, b);
    auto dialog = Open(VoltRange(a, b, min, max));
    QVERIFY(dialog);
    const QRect area = dialog->findChild<QWidget *>("wdDraw")->geometry();
    QCOMPARE(dialog->VoltageY(min), area.bottom() - 19);
    QCOMPARE(dialog->VoltageY(max), area.top() + 20);
    // An area with top 0 and height 340 has bottom 339. The minimum is then at 320 and the maximum
    // at 20, which leaves a span of 300 and puts the middle voltage at 320 - 150 = 170.
    const int span = area.height() - 40;
    QCOMPARE(dialog->VoltageY((min + max) / 2), int(area.bottom() - 19 - 0.5 * span));

    const QSize pictures[] = {QPixmap(":/image/res/KDN/VC1.png").size(),
                              QPixmap(":/image/res/KDN/VC2.png").size()};
    QVERIFY(!pictures[0].isEmpty() && !pictures[1].isEmpty());
    const int left = area.width() - 1 - 109;
    // The division is in whole pixels: a picture 31 high starts 15 above its limit's height, and
    // one 30 high starts 14 above it. In both cases the rectangle's centre() falls exactly on that
    // height.
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleA),
             QRect(QPoint(left, dialog->VoltageY(a) - (pictures[0].height() - 1) / 2), pictures[0]));
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleB),
             QRect(QPoint(left, dialog->VoltageY(b) - (pictures[1].height() - 1) / 2), pictures[1]));

    // A bigger window moves the scale, and the grab areas with it.
    dialog->resize(900, 600);
    // The new layout arrives through events after resize(), so the change is waited for before the
    // areas are read again.
    QTRY_VERIFY(dialog->findChild<QWidget *>("wdDraw")->geometry() != area);
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleA).top(),
             dialog->VoltageY(a) - (pictures[0].height() - 1) / 2);
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleA).left(),
             dialog->findChild<QWidget *>("wdDraw")->geometry().width() - 1 - 109);
}

void TestcVoltChk::drag_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("offset"); // pixels from the target height
    QTest::addColumn<int>("target"); // voltage whose height is aimed at
    QTest::addColumn<int>("limit");
    // Offsets count downwards, so -80 releases the mouse 80 pixels above the height of 400. The
    // limit must stop at 400 instead of following the mouse off the scale.
    QTest::newRow("A above the top stops at the maximum") << int(cVoltChk::HandleA) << -80 << 400 << 400;
    QTest::newRow("A below the bottom stops at the minimum") << int(cVoltChk::HandleA) << 80 << 0 << 0;
    // One pixel past the end is the smallest overshoot, and it must already be held at the
    // maximum.
    QTest::newRow("B above the top stops at the maximum") << int(cVoltChk::HandleB) << -1 << 400 << 400;
    QTest::newRow("B below the bottom stops at the minimum") << int(cVoltChk::HandleB) << 200 << 0 << 0;
    QTest::newRow("A onto the top") << int(cVoltChk::HandleA) << 0 << 400 << 400;
    QTest::newRow("B onto the bottom") << int(cVoltChk::HandleB) << 0 << 0 << 0;
}

void TestcVoltChk::drag()
{
    QFETCH(int, handle);
    QFETCH(int, offset);
    QFETCH(int, target);
    auto dialog = Open(VoltRange(350, 60, 0, 400));
    QVERIFY(dialog);
    const auto which = cVoltChk::Handle(handle);
    const QRect before = dialog->HandleArea(which);
    const int y = dialog->VoltageY(target);
    // The press is at the centre, which lies on the limit's own height, so the handle is not
    // grabbed off-centre and an offset of 0 lands exactly on the target.
    Drag(*dialog, before.center(), QPoint(before.center().x(), y + offset));
    const VoltageCheckRange range = dialog->Range();
    QTEST(which == cVoltChk::HandleA ? range.limitA : range.limitB, "limit");
    // Only the dragged handle may move; the other keeps its opening limit of 60 or 350.
    QCOMPARE(which == cVoltChk::HandleA ? range.limitB : range.limitA, which == cVoltChk::HandleA ? 60 : 350);
    // The grab area follows the handle, its height kept.
    const QRect after = dialog->HandleArea(which);
    QCOMPARE(after.height(), before.height());
    // The offset is left out on purpose: the handle rests at the end of the scale, not where the
    // mouse was released.
    QCOMPARE(after.top(), y - (before.height() - 1) / 2);
    QCOMPARE(after.left(), before.left());
}

// The handles may pass each other; the text names the lower limit first.
void TestcVoltChk::handlesPass()
{
    auto dialog = Open(VoltRange(150, 350, 0, 400));
    QVERIFY(dialog);
    QCOMPARE(RangeText(*dialog), QStringLiteral(" 1.5 V < VDD1 < 3.5 V"));

    const QRect b = dialog->HandleArea(cVoltChk::HandleB);
    // B is pulled past A and 30 pixels below the scale, so it stops at 0. A's 1.5 V thereby
    // becomes the upper limit in the text.
    Drag(*dialog, b.center(), QPoint(b.center().x(), dialog->VoltageY(0) + 30));
    QCOMPARE(dialog->Range().limitB, 0);
    QCOMPARE(RangeText(*dialog), QStringLiteral(" 0 V < VDD1 < 1.5 V"));
    const QRect a = dialog->HandleArea(cVoltChk::HandleA);
    Drag(*dialog, a.center(), QPoint(a.center().x(), dialog->VoltageY(400) - 30));
    QCOMPARE(dialog->Range().limitA, 400);
    QCOMPARE(RangeText(*dialog), QStringLiteral(" 0 V < VDD1 < 4 V"));

    // The last argument is the record's vddIndex: 0 is shown as VDD1 and 1 as VDD2.
    auto second = Open(VoltRange(150, 350, 0, 400, 1));
    QVERIFY(second);
    QCOMPARE(RangeText(*second), QStringLiteral(" 1.5 V < VDD2 < 3.5 V"));
}

// Default puts A at 70 % and B at 30 % of the scale, and the handles are
// grabbed there.
void TestcVoltChk::defaultThenGrab()
{
    auto dialog = Open(VoltRange(270, 360, 0, 500));
    QVERIFY(dialog);
    const QRect oldA = dialog->HandleArea(cVoltChk::HandleA);
    QTest::mouseClick(dialog->findChild<QPushButton *>("bnDefault"), Qt::LeftButton);
    // On a scale of 0 to 500, 70 % is 350 and 30 % is 150.
    QCOMPARE(dialog->Range().limitA, 350);
    QCOMPARE(dialog->Range().limitB, 150);
    QCOMPARE(RangeText(*dialog), QStringLiteral(" 1.5 V < VDD1 < 3.5 V"));
    const QRect a = dialog->HandleArea(cVoltChk::HandleA);
    const QRect b = dialog->HandleArea(cVoltChk::HandleB);
    // The old and new areas of A must be apart, or the press at the old centre below could grab A
    // after all.
    QVERIFY(!a.intersects(oldA));

    // Pressing where A was before grabs nothing.
    Drag(*dialog, oldA.center(), QPoint(oldA.center().x(), dialog->VoltageY(0)));
    QCOMPARE(dialog->Range().limitA, 350);
    QCOMPARE(dialog->Range().limitB, 150);
    Drag(*dialog, a.center(), QPoint(a.center().x(), dialog->VoltageY(500) - 5));
    QCOMPARE(dialog->Range().limitA, 500);
    Drag(*dialog, b.center(), QPoint(b.center().x(), dialog->VoltageY(0) + 5));
    QCOMPARE(dialog->Range().limitB, 0);

    auto vdd2 = Open(VoltRange(170, 195, 150, 250));
    QVERIFY(vdd2);
    QTest::mouseClick(vdd2->findChild<QPushButton *>("bnDefault"), Qt::LeftButton);
    // The percentages apply to the range and are added to the minimum: 150 + 70 = 220 and 150 + 30
    // = 180.
    QCOMPARE(vdd2->Range().limitA, 220);
    QCOMPARE(vdd2->Range().limitB, 180);
}

void TestcVoltChk::scaleLabels()
{
    cVoltChk vdd2(VoltRange(170, 195, 150, 250));
    QStringList labels;
    for (int v : vdd2.ScaleValues())
        labels << VoltageLabel(v);
    // A label drops a fraction of zero, so 200 reads 2 V and not 2.0 V.
    QCOMPARE(labels, (QStringList{"1.5 V", "2 V", "2.5 V"}));
    cVoltChk vcc(VoltRange(350, 60, 0, 400));
    QCOMPARE(vcc.ScaleValues(), (QVector<int>{0, 50, 100, 150, 200, 250, 300, 350, 400}));
    cVoltChk odd(VoltRange(300, 100, 30, 160));
    // Values go up from the minimum in steps of 50. The maximum appears only if a step meets it:
    // after 130 comes 180, which is above 160, so 160 gets no label.
    QCOMPARE(odd.ScaleValues(), (QVector<int>{30, 80, 130}));
}

void TestcVoltChk::noRange_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("text");
    QTest::newRow("limits at the one value") << 200 << 200 << 200 << 200 << " 2 V < VDD1 < 2 V";
    // The limits lie outside the scale, and the text still names them as they came instead of
    // pulling them to 2 V.
    QTest::newRow("limits off the one value") << 200 << 200 << 330 << 60 << " 0.6 V < VDD1 < 3.3 V";
    // A reversed scale is treated like one without height.
    QTest::newRow("minimum above maximum") << 300 << 100 << 150 << 250 << " 1.5 V < VDD1 < 2.5 V";
}

// A scale whose minimum is its maximum has no height to divide by: both
// handles sit at its one value, dragging leaves the limits as they came,
// and OK hands them back unchanged.
void TestcVoltChk::noRange()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, a);
    QFETCH(int, b);
    auto dialog = Open(VoltRange(a, b, min, max));
    QVERIFY(dialog);
    // This is the height where the minimum sits on an ordinary scale.
    const int bottom = dialog->findChild<QWidget *>("wdDraw")->geometry().bottom() - 19;
    QCOMPARE(dialog->VoltageY(min), bottom);
    QCOMPARE(dialog->VoltageY(a), bottom);
    QCOMPARE(dialog->VoltageY(b), bottom);
    // Centres are compared rather than whole areas, because the two pictures need not have the
    // same height.
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleA).center().y(),
             dialog->HandleArea(cVoltChk::HandleB).center().y());
    QTEST(RangeText(*dialog), "text");
    // Grabbing the dialog makes it paint, so the drawing code also runs on a scale without height.
    QVERIFY(!dialog->grab().isNull());

    const QRect area = dialog->HandleArea(cVoltChk::HandleA);
    Drag(*dialog, area.center(), area.center() - QPoint(0, 120));
    // The second drag can start at the same centre because the first one must not have moved the
    // handle.
    Drag(*dialog, area.center(), area.center() + QPoint(0, 120));
    QCOMPARE(dialog->HandleArea(cVoltChk::HandleA), area);
    QTimer::singleShot(0, dialog.get(),
                       [&] { QTest::mouseClick(dialog->findChild<QPushButton *>("bnOK"), Qt::LeftButton); });
    QCOMPARE(dialog->exec(), 1);
    const VoltageCheckRange range = dialog->Range();
    QCOMPARE(range.limitA, a);
    QCOMPARE(range.limitB, b);
    QCOMPARE(range.scaleMin, min);
    QCOMPARE(range.scaleMax, max);
}

void TestcVoltChk::okAndCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "bnOK" << 1;
    QTest::newRow("Cancel") << "bnCancel" << 0;
}

// What the user left comes back with the rest of the record the page gave.
void TestcVoltChk::okAndCancel()
{
    QFETCH(QString, button);
    cVoltChk dialog(VoltRange(350, 60, 0, 400, 1));
    // The handle positions are read inside the queued call, when exec() has shown the dialog and
    // its layout is in place.
    QTimer::singleShot(0, &dialog, [&] {
        const QRect b = dialog.HandleArea(cVoltChk::HandleB);
        Drag(dialog, b.center(), QPoint(b.center().x(), dialog.VoltageY(400) - 10));
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    });
    QTEST(dialog.exec(), "result");
    const VoltageCheckRange range = dialog.Range();
    QCOMPARE(range.limitA, 350);
    // The dragged limit is in Range() after Cancel as well as after OK. Only the result of exec()
    // tells them apart, so a caller must check it before taking the range over.
    QCOMPARE(range.limitB, 400);
    QCOMPARE(range.defaultA, 11);
    QCOMPARE(range.defaultB, 22);
    QCOMPARE(range.vddIndex, 1);
}

LUMIDEX_TEST_MAIN(TestcVoltChk)
#include "TestcVoltChk.moc"
