#pragma once

// A logic-analyzer waveform area inside a page double, inside a window
// standing for the main one (the area's hints go there), at a fixed size,
// with helpers that send mouse, wheel and key input the way the platform
// does.

#include "FakeAreaPage.h"
#include "FakeDecoderCatalog.h"
#include "LabelFixture.h"
#include "app/kit/HintMsgWidget.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>

struct AreaInputFixture
{
    explicit AreaInputFixture(const DecoderCatalog *catalog = nullptr)
    {
        main = std::make_unique<QWidget>();
        page = new FakeAreaPage(main.get());
        host = new QWidget(page);
        host->resize(900, 400);
        area = new WaveformArea(false, 64, 2, host, catalog);
        area->SetHost(page);
        area->Model().labels.SetDefaultHeightSource([] { return 40; });
        area->UpdateLayout(true);
    }

    WaveformAreaModel &model() { return area->Model(); }
    WaveformLabels &labels() { return area->Model().labels; }

    int Add(const char *name, int kind, QVector<qint32> channels)
    {
        CHINFO r = LabelFixture::Make(name, kind, channels, 1, 40);
        if (!area->onAddLabel(&r))
            return -1;
        return labels().Count() - 1;
    }

    // Area coordinates of a label row: its top, middle and bottom line.
    int RowTop(int i) const { return area->LabelColumnRect.top() + area->RowTop(i); }
    int RowMid(int i) const { return RowTop(i) + area->Model().labels.Label(i).iHeight / 2; }
    int RowBottom(int i) const { return RowTop(i) + area->Model().labels.Label(i).iHeight - 1; }
    int LabelX() const { return area->LabelColumnRect.left() + 40; }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mousePress(area, b, m, p);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseRelease(area, b, m, p);
    }
    void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(from, Qt::LeftButton, m);
        Move(to);
        Release(to, Qt::LeftButton, m);
    }
    void Wheel(QPoint p, int delta)
    {
        QWheelEvent e(QPointF(p), QPointF(area->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &e);
    }
    // Sends a key and tells whether the area accepted it.
    bool Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QApplication::sendEvent(area, &e);
        return e.isAccepted();
    }

    // The texts of the hints shown over the main window, oldest first.
    QStringList Hints() const
    {
        QStringList texts;
        for (HintMsgWidget *hint : main->findChildren<HintMsgWidget *>()) {
            for (QLabel *label : hint->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
        }
        return texts;
    }

    std::unique_ptr<QWidget> main;
    FakeAreaPage *page = nullptr;
    QWidget *host = nullptr;
    WaveformArea *area = nullptr;
};
