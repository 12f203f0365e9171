#pragma once

#include "waveform/core/WaveformSection.h"

#include <QDataStream>
#include <QtEndian>

#include <cstring>
#include <vector>

// Hand-made waveform sections of any version, written with a plain
// QDataStream as the format describes them, independent of the writer under
// test. Fields can be overridden to make damaged sections.
namespace SectionFixture {

struct Label
{
    qint32 type = 0;
    std::vector<qint32> channels{0};
    const char *name = "CH-00";
    bool decoder = false;
    qint32 claimedChannels = -2; // -2: the real count
};

struct Comment
{
    qint32 recordSize = sizeof(COMMENT_INFO);
    QByteArray payload = QByteArray(1024, 'n');
    qint32 claimedPayload = -2;
    const char *title = "Note 1";
};

struct Params
{
    qint32 magic = WaveformSection::Magic;
    qint32 version = 107;
    bool settingsOnly = false;
    std::vector<Label> labels{Label{}, Label{1, {0, 1, 2}, "Bus_[2:0]", false},
                              Label{2, {3, 4}, "BUS_I2C", true}};
    qint32 claimedLabels = -2;
    std::vector<quint64> timestamps{0, 1000, 1000, 5000};
    qint32 bytesPerRow = 2;
    QByteArray rows = QByteArray::fromHex("0100020003000400");
    qint32 claimedRecords = -2;
    std::vector<Comment> comments{Comment{}};
    qint32 claimedComments = -2;
    qint64 decoderChannelsUsed = 2;
};

inline void raw(QDataStream &out, const void *data, int n)
{
    out.writeRawData(static_cast<const char *>(data), n);
}

inline QByteArray write(const Params &p)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    const int v = p.version;
    out << p.magic << v << qint8(p.settingsOnly) << qint64(100)
        << qint64(p.timestamps.empty() ? 0 : p.timestamps.back()) << qint64(2000) << qint32(20) << qint32(0)
        << qint32(p.claimedLabels == -2 ? qint32(p.labels.size()) : p.claimedLabels) << QRect(0, 0, 120, 400)
        << QRect(120, 0, 3, 400) << qint64(1000) << qint64(0);
    if (v > 100)
        out << qint8(1);
    if (v > 102)
        out << qint32(7);
    if (v > 106)
        out << qint32(2);
    for (const Label &l : p.labels) {
        char rec[96] = {};
        qToLittleEndian<qint32>(l.type, rec);
        qToLittleEndian<qint32>(l.claimedChannels == -2 ? qint32(l.channels.size()) : l.claimedChannels,
                                rec + 4);
        qToLittleEndian<qint32>(3, rec + 8);
        qToLittleEndian<qint32>(30, rec + 12);
        qToLittleEndian<qint32>(99, rec + 16);
        qToLittleEndian<quint64>(1000000, rec + 32);
        if (l.decoder)
            std::strcpy(rec + 48, "I2C");
        std::strcpy(rec + 64, l.name);
        raw(out, rec, 96);
    }
    for (const Label &l : p.labels) {
        for (qint32 c : l.channels) {
            const qint32 le = qToLittleEndian(c);
            raw(out, &le, 4);
        }
    }
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    cursors.i64CursorPos[19] = 1000;
    raw(out, &cursors, sizeof cursors);
    if (!p.settingsOnly) {
        const qint32 r = p.claimedRecords == -2 ? qint32(p.timestamps.size()) : p.claimedRecords;
        out << r;
        if (v > 105) {
            out << p.bytesPerRow;
            for (quint64 t : p.timestamps) {
                const quint64 le = qToLittleEndian(t);
                raw(out, &le, 8);
            }
            raw(out, p.rows.constData(), p.rows.size());
        } else {
            for (size_t i = 0; i < p.timestamps.size(); ++i) {
                const quint64 le = qToLittleEndian(p.timestamps[i]);
                raw(out, &le, 8);
                const QByteArray row = p.rows.mid(int(i * 8), 8).leftJustified(8, '\0');
                raw(out, row.constData(), 8);
            }
        }
    }
    out << qint32(0);
    for (const Label &l : p.labels) {
        out << qint8(l.decoder ? 1 : 0);
        if (!l.decoder)
            continue;
        out << qint32(5) << qint64(200000000);
        for (int i = 0; i < 32; ++i)
            out << qint32(i);
        for (int i = 0; i < 256; ++i)
            out << qint32(i < 2 ? 3 + i : 0);
        if (v > 101)
            out << p.decoderChannelsUsed;
        if (v > 104)
            out << quint32(0x8);
    }
    if (v > 103) {
        out << qint32(p.claimedComments == -2 ? qint32(p.comments.size()) : p.claimedComments);
        for (const Comment &c : p.comments) {
            char rec[COMMENT_INFO::Size64] = {};
            qToLittleEndian<qint32>(c.recordSize, rec);
            qToLittleEndian<qint64>(500, rec + 8);
            qToLittleEndian<qint64>(900, rec + 16);
            qToLittleEndian<qint32>(100, rec + 64);
            std::strcpy(rec + 72, c.title);
            qToLittleEndian<qint32>(c.claimedPayload == -2 ? c.payload.size() : c.claimedPayload, rec + 120);
            raw(out, rec, c.recordSize > 0 && c.recordSize <= COMMENT_INFO::Size64 ? c.recordSize : 128);
            raw(out, c.payload.constData(), c.payload.size());
        }
    }
    return bytes;
}

} // namespace SectionFixture
