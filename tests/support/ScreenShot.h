#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QRect>
#include <QString>
#include <QTest>

#include <functional>

// The whole screen as it is drawn now, saved to path (a PNG), for the tests
// that look at the program under a real X server.
inline QImage ShootScreen(const QString &path)
{
    QCoreApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(path);
    return image;
}

// Shoots the screen every quarter of a second until `seen` holds for the
// picture (true) or `timeoutMs` have passed (false): for what another
// process draws, which the test cannot wait for otherwise. The last picture
// is the one saved at path.
inline bool ShootScreenUntil(const QString &path, const std::function<bool(const QImage &)> &seen,
                             int timeoutMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(250);
        if (seen(ShootScreen(path)))
            return true;
    } while (waited.elapsed() < timeoutMs);
    return false;
}

// Pixels of one colour in a rectangle of a widget (its own coordinates) of
// a screenshot; the whole widget by default. (A template, so that the
// tests without widgets can include this header.)
template <typename Widget>
int CountScreenColour(const QImage &shot, const Widget *w, const QColor &colour, QRect local = QRect())
{
    if (local.isNull())
        local = w->rect();
    const QRect r(w->mapToGlobal(local.topLeft()), local.size());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += shot.pixelColor(x, y) == colour ? 1 : 0;
    }
    return n;
}
