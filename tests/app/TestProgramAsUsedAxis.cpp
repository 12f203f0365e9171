// The program as a user meets it (ProgramAsUsedFixture.h): the view's time axis: its grid and "Time/Div" label on a new page, after a capture and on an opened file, and the ruler at fine zoom.

#include "ProgramAsUsedFixture.h"
#include "TestSuites.h"

class TestProgramAsUsedAxis : public ProgramAsUsedFixture
{
    Q_OBJECT

private slots:
    void timeDivLabelAndGridAgree_data();
    void timeDivLabelAndGridAgree();
    void rulerLabelsDifferAtFineZoom();
};

void TestProgramAsUsedAxis::timeDivLabelAndGridAgree_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("new page") << "new-page";
    QTest::newRow("after a capture") << "after-capture";
    QTest::newRow("opened file") << "opened-file";
}

// The grid lines lie one division apart, and a division is the time of the
// "Time/Div" label, on a new page, after a capture and on an opened file.
void TestProgramAsUsedAxis::timeDivLabelAndGridAgree()
{
    QFETCH(QString, state);
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    if (state != QLatin1String("new-page"))
        QVERIFY(capture(p));
    if (state == QLatin1String("opened-file")) {
        const QString path = m_home->path() + "/captured.VKW";
        QVERIFY(m_window->RunSaveJob(p, path, m_window->SubWindows().first(), QString()));
        m_window->onOpenFile(path);
        QCOMPARE(m_window->PageCount(), 2);
        p = page(1);
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        QTest::qWait(300);
    }
    const QImage shot = shoot("3-time-div-" + state);
    WaveformArea *area = p->Area();
    const WaveformTimeAxis &axis = area->Model().axis;
    const quint64 division = TimeDivTable::Entry(axis.timeDivIndex);
    QCOMPARE(TimeDivTable::Entry(axis.timeDivIndex), quint64(200000000)); // "Time/Div = 200 us"
    // The time the view shows per 100 pixels is the label's.
    QCOMPARE(axis.displayWidth * quint64(TimeDivTable::PixelsPerDivision),
             division * quint64(axis.ViewPixels()));
    QCOMPARE(TimeRulerLayout::Compute(axis, area->rulerSpacing).majorTime, division);

    // The picture: the grid's dashed columns are 100 pixels apart.
    const QRect view = onScreen(area, area->ViewRect);
    QList<int> grid;
    for (int x = view.left() + 1; x < view.right(); ++x) {
        int dashes = 0;
        for (int y = view.top(); y <= view.bottom(); ++y)
            dashes += near(shot.pixelColor(x, y), QColor(0, 128, 128), 8) ? 1 : 0;
        if (dashes > view.height() / 4)
            grid << x;
    }
    QVERIFY2(grid.size() >= 5, qPrintable(QString::number(grid.size())));
    // A cursor's line may lie over a grid line and hide it.
    int closest = INT_MAX;
    for (int i = 1; i < grid.size(); ++i) {
        const int apart = grid[i] - grid[i - 1];
        QCOMPARE(apart % TimeDivTable::PixelsPerDivision, 0);
        closest = std::min(closest, apart);
    }
    QCOMPARE(closest, TimeDivTable::PixelsPerDivision);
}

// At 2 us per division neighbouring ruler labels read differently: the
// picture of each label differs from its neighbour's.
void TestProgramAsUsedAxis::rulerLabelsDifferAtFineZoom()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    WaveformArea *area = p->Area();
    QAction twoMicroseconds;
    twoMicroseconds.setData(19);
    area->onTimeDivMenuClicked(&twoMicroseconds);
    // Away from the trigger, where the ticks count from the capture's start.
    area->Model().axis.triggerValid = false;
    area->Model().axis.displayStart = 1020000000;
    area->Model().axis.rangeChanged = true;
    area->update();
    QTest::qWait(200);
    const QImage shot = shoot("4-ruler-at-2us");
    QCOMPARE(TimeDivTable::Entry(area->Model().axis.timeDivIndex), quint64(2000000));

    TimeRulerLayout layout = TimeRulerLayout::Compute(area->Model().axis, area->rulerSpacing);
    std::sort(layout.majors.begin(), layout.majors.end(),
              [](const TimeRulerLayout::Major &a, const TimeRulerLayout::Major &b) { return a.x < b.x; });
    QVERIFY(layout.majors.size() > 5);
    const QRect &r = area->RulerRect;
    const int s = area->rulerSpacing;
    QImage previous;
    for (const TimeRulerLayout::Major &m : layout.majors) {
        const QRect box = onScreen(area, QRect(QPoint(m.x - s / 2 + 5, r.top() + 1),
                                               QPoint(m.x - s / 2 + s - 6, r.top() + r.height() / 2 - 1)));
        const QImage label = shot.copy(box);
        QVERIFY(darkPixels(label, label.rect()) > 5);
        if (!previous.isNull())
            QVERIFY2(label != previous, qPrintable(m.text));
        previous = label;
    }
}

LUMIDEX_TEST_MAIN(TestProgramAsUsedAxis)
#include "TestProgramAsUsedAxis.moc"
