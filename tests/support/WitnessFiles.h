#pragma once

// The witness files of tests/data/<folder>/: files saved once and kept, that
// a suite's saves must give again byte for byte. With
// LUMIDEX_WITNESS_OUT=<folder> the suite writes its files there instead of
// comparing (for a deliberate change of format, never to silence a failure).

#include "page/ui/VirtualSubWindow.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

namespace WitnessFiles {

inline bool Writing()
{
    return !qEnvironmentVariableIsEmpty("LUMIDEX_WITNESS_OUT");
}

inline QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the first difference lies (-1: none), so a failure tells which
// section moved.
inline int FirstDifference(const QByteArray &a, const QByteArray &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i == a.size() && i == b.size() ? -1 : i;
}

// Compares the bytes with the witness `name` of the folder, or writes them
// in its place when writing.
inline void Check(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QVERIFY(!bytes.isEmpty());
    if (Writing()) {
        const QString out = qEnvironmentVariable("LUMIDEX_WITNESS_OUT");
        QDir().mkpath(out);
        QFile file(out + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        return;
    }
    const QByteArray witness = Read(folder + name);
    QVERIFY2(!witness.isEmpty(), qPrintable(name + QStringLiteral(" is missing")));
    const int at = FirstDifference(bytes, witness);
    QVERIFY2(at < 0, qPrintable(QStringLiteral("%1 differs from byte %2 on (%3 bytes, witness %4)")
                                    .arg(name)
                                    .arg(at)
                                    .arg(bytes.size())
                                    .arg(witness.size())));
}

// The page file as the main window writes it: the header, then the body
// (clearAfter as the page's save takes it); empty when a write failed.
inline QByteArray PageFile(VirtualSubWindow &page, bool clearAfter)
{
    QByteArray bytes;
    vXDataStream stream(&bytes, QIODevice::WriteOnly);
    PageFileHeader header;
    header.pageKind = page.iPageKind;
    header.deviceSerial = page.strDeviceSN;
    header.protocolId = page.iProtocolID;
    header.deviceValue = page.iUsbType;
    if (!WritePageFileHeader(stream, header, page.iPageKind, true) ||
        !page.SavePage(stream, false, clearAfter, -1, -1) || !stream.Finish())
        return QByteArray();
    return bytes;
}

} // namespace WitnessFiles
