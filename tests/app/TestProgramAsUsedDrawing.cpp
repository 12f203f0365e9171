// The program as a user meets it (ProgramAsUsedFixture.h): what a capture draws: the view alike across its width, the pulse widths where they fit, a decode label's name.

#include "ProgramAsUsedFixture.h"
#include "TestSuites.h"

class TestProgramAsUsedDrawing : public ProgramAsUsedFixture
{
    Q_OBJECT

private slots:
    void captureIsDrawnAlikeAcrossTheView();
    void decodeLabelNameIsShownWhole();
    void pulseWidthsOnlyWhereTheyFit_data();
    void pulseWidthsOnlyWhereTheyFit();
};

// After a capture the view is drawn one way across its width: the stripes
// of the empty rows in one colour, without the marker's dimming beside the
// trigger, and the channels in their own colours everywhere.
void TestProgramAsUsedDrawing::captureIsDrawnAlikeAcrossTheView()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    const QImage shot = shoot("2-after-capture");
    WaveformArea *area = p->Area();
    const WaveformLabels &labels = area->Model().labels;

    // The first empty slot below the labels, in the middle of its height.
    int y = area->ViewRect.top() - area->LabelScrollOffset();
    int slot = 0;
    for (; slot < labels.Count(); ++slot)
        y += labels.Label(slot).iHeight + 1;
    y += labels.Label(slot).iHeight / 2;
    const QColor stripe = slot % 2 ? QColor(64, 64, 64) : QColor(0, 0, 0);
    const QColor dimmed(stripe.red() ^ 50, stripe.green() ^ 50, stripe.blue() ^ 50);
    const QRect line = onScreen(area, QRect(area->ViewRect.left() + 1, y, area->ViewRect.width() - 2, 1));
    int background = 0, dim = 0;
    for (int x = line.left(); x <= line.right(); ++x) {
        const QColor c = shot.pixelColor(x, line.top());
        background += c == stripe ? 1 : 0;
        dim += c == dimmed ? 1 : 0;
    }
    QCOMPARE(dim, 0);
    QVERIFY2(background > line.width() * 8 / 10, qPrintable(QString::number(background)));

    // CH-00's colour in each third of its row.
    const QColor colour(LabelColor(labels.Label(0).iColorIdx));
    const int rowTop = area->ViewRect.top() - area->LabelScrollOffset();
    const QRect row = onScreen(area, QRect(area->ViewRect.left(), rowTop + 2, area->ViewRect.width(),
                                           labels.Label(0).iHeight - 4));
    for (int third = 0; third < 3; ++third) {
        int coloured = 0;
        for (int x = row.left() + third * row.width() / 3; x < row.left() + (third + 1) * row.width() / 3; ++x)
            coloured += shot.pixelColor(x, row.center().y()) == colour ? 1 : 0;
        QVERIFY2(coloured > row.width() / 10, qPrintable(QStringLiteral("third %1").arg(third)));
    }
}

// A decode label's name wider than the label column ("BUS_MIPI SPMI") is
// shown whole, on two lines, not cut to "BUS_MIPI S".
void TestProgramAsUsedDrawing::decodeLabelNameIsShownWhole()
{
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    WaveformArea *area = p->Area();
    QAction *entry = nullptr;
    for (QAction *action : area->DecoderMenu() ? area->DecoderMenu()->actions() : QList<QAction *>()) {
        if (action->data().toString() == QLatin1String("MIPI SPMI"))
            entry = action;
    }
    QVERIFY2(entry, "the build's SPMI plug-in is listed");
    onNextModal([this](QWidget *dialog) {
        shoot("12-spmi-settings");
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("OK")) {
                b->click();
                return;
            }
        }
        dialog->close();
    });
    area->onAddMenuSelected(entry);
    const int label = area->Model().labels.Count() - 1;
    ChannelLabel *row = area->RowWidget(label);
    QVERIFY(row);
    QCOMPARE(WaveformLabels::NameOf(area->Model().labels.Label(label)), QStringLiteral("BUS_MIPI SPMI"));
    area->VerticalBar()->setValue(area->VerticalBar()->maximum());
    QTest::qWait(200);
    const QImage shot = shoot("11-decode-label");

    // As many text pixels as the name has when drawn on one wide line: none
    // of it is cut off.
    QImage reference(600, 40, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(row->font());
        painter.setPen(Qt::black);
        painter.drawText(reference.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BUS_MIPI SPMI"));
    }
    const int whole = darkPixels(reference, reference.rect());
    // The row is selected (white text on blue) or not (black on grey).
    const QRect nameArea =
        onScreen(row, QRect(21, 0, row->width() - 21 - 14, row->height() - 12)).intersected(shot.rect());
    int shown = 0;
    for (int y = nameArea.top(); y <= nameArea.bottom(); ++y) {
        for (int x = nameArea.left(); x <= nameArea.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            shown += row->selected ? (c.red() > 175 && c.green() > 175 ? 1 : 0) : (qGray(c.rgb()) < 80 ? 1 : 0);
        }
    }
    QVERIFY2(shown > whole * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(whole)));
}

void TestProgramAsUsedDrawing::pulseWidthsOnlyWhereTheyFit_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("widthsShown"); // CH-01's 640 ns pulses
    QTest::newRow("2 us per division: 32-pixel pulses") << 19 << false;
    QTest::newRow("1 us per division: 64-pixel pulses") << 18 << true;
}

// The pulse widths of a channel are drawn only inside their pulses with
// room to the edges, never run together.
void TestProgramAsUsedDrawing::pulseWidthsOnlyWhereTheyFit()
{
    QFETCH(int, index);
    QFETCH(bool, widthsShown);
    startWindow();
    LaSubWindow *p = addPage();
    QVERIFY(p);
    QVERIFY(capture(p));
    WaveformArea *area = p->Area();
    QAction step;
    step.setData(index);
    area->onTimeDivMenuClicked(&step);
    area->update();
    QTest::qWait(200);
    const QImage shot = shoot(QStringLiteral("11-pulse-widths-%1").arg(index == 19 ? "2us" : "1us"));

    // CH-01's row: its edges are the columns in its colour from rail to
    // rail; text is what else is in its colour between the rails.
    const WaveformLabels &labels = area->Model().labels;
    const int top = area->ViewRect.top() - area->LabelScrollOffset() + labels.Label(0).iHeight + 1;
    const int h = labels.Label(1).iHeight - 2;
    const QRect row = onScreen(area, QRect(area->ViewRect.left() + 2, top + 4, area->ViewRect.width() - 4, h - 8));
    const QColor colour(LabelColor(labels.Label(1).iColorIdx));
    QSet<int> edges;
    QMap<int, int> textPerColumn;
    for (int x = row.left(); x <= row.right(); ++x) {
        int coloured = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            coloured += near(shot.pixelColor(x, y), colour, 60) ? 1 : 0;
        if (coloured >= row.height() - 1)
            edges << x;
        else if (coloured > 0)
            textPerColumn[x] = coloured;
    }
    QVERIFY(edges.size() > 10);
    QCOMPARE(!textPerColumn.isEmpty(), widthsShown);
    // No text next to an edge.
    for (auto it = textPerColumn.cbegin(); it != textPerColumn.cend(); ++it) {
        for (int d = 1; d <= 2; ++d)
            QVERIFY2(!edges.contains(it.key() - d) && !edges.contains(it.key() + d),
                     qPrintable(QStringLiteral("text at %1 beside an edge").arg(it.key())));
    }
}

LUMIDEX_TEST_MAIN(TestProgramAsUsedDrawing)
#include "TestProgramAsUsedDrawing.moc"
