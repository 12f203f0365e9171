#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

// The whole screen as it is drawn now, saved to path (a PNG), for the tests
// that look at the program under a real X server.
inline QImage ShootScreen(const QString &path)
{
    QCoreApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(path);
    return image;
}
