#pragma once

// The common end of the build-time drawing programs: writes each picture at
// its resource path below the output folder and the resource list beside
// them. Usage of every such program: <program> <output folder>.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QVector>

#include <cstdio>
#include <functional>

struct ArtworkPicture
{
    QString path;                 // resource path without ":/"
    QImage image;                 // saved in the format of the path's suffix...
    const char *format = nullptr; // ...or in this one
    QByteArray bytes;             // when not empty: written as they stand instead
};

inline bool WriteArtworkFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the program: `pictures` is called once the GUI application exists
// (drawing text needs its font database); the list is written as
// "<name>.qrc". Returns the process exit code.
inline int RunArtworkWriter(int argc, char *argv[], const char *name,
                            const std::function<QVector<ArtworkPicture>()> &pictures)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QString entries;
    for (const ArtworkPicture &picture : pictures()) {
        const QString path = root + QLatin1Char('/') + picture.path;
        QDir().mkpath(QFileInfo(path).path());
        const bool written = picture.bytes.isEmpty() ? picture.image.save(path, picture.format)
                                                     : WriteArtworkFile(path, picture.bytes);
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        entries += QStringLiteral("    <file>%1</file>\n").arg(picture.path);
    }
    const QByteArray text =
        "<RCC>\n  <qresource prefix=\"/\">\n" + entries.toUtf8() + "  </qresource>\n</RCC>\n";
    if (!WriteArtworkFile(root + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".qrc"), text)) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
