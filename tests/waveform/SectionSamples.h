#pragma once

#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

#include <cstring>
#include <vector>

// A synthetic section and store as the waveform area would hand them to the
// writer, and the comparisons the round-trip tests share.
namespace SectionSamples {

inline WaveformSection::Label label(qint32 type, const char *name, std::vector<qint32> channels, bool decoder)
{
    WaveformSection::Label l;
    std::strncpy(l.info.szLabelName, name, 31);
    l.info.iLabelType = type;
    l.info.iColorIdx = 5;
    l.info.iHeight = 30;
    l.info.iValueType = 1;
    l.info.u32Flags = 2;
    l.info.u64VoltPerDiv = 5000;
    l.info.iDsoOffset = -20;
    for (qint32 c : channels)
        l.channels.append(c);
    l.info.iChCount = l.channels.size();
    if (decoder) {
        std::strcpy(l.info.szDecodeName, "SPMI");
        l.hasDecoder = true;
        l.decoder.iSettingWord = 3;
        l.decoder.i64SampleRate = 400000000;
        l.decoder.iSettings[31] = -1;
        l.decoder.iChannelMap[0] = 4;
        l.decoder.iChannelMap[255] = 7;
        l.decoder.iChannelsUsed = 2;
        l.decoder.u32Flags = 0x800;
    }
    return l;
}

inline WaveformSection section()
{
    WaveformSection s;
    s.displayStart = 123;
    s.waveformEnd = 99999;
    s.displayWidth = 5000000;
    s.timeDivIndex = 17;
    s.displayValue = 3;
    s.labelColumnRect = QRect(0, 20, 150, 600);
    s.dividerRect = QRect(150, 20, 4, 600);
    s.triggerTime = 4000;
    s.dsoDelay = -77;
    s.triggerValid = true;
    s.labelScrollOffset = 12;
    s.reportLabel = 2;
    s.labels = {label(LABEL_CHANNEL, "CH-00", {0}, false),
                label(LABEL_BUS, "Bus_[7:0]", {0, 1, 2, 3, 4, 5, 6, 7}, false),
                label(LABEL_DECODE, "BUS_SPMI", {4, 5}, true), label(LABEL_DSO, "DSO CH1", {4096}, false)};
    s.cursors.fCursorValid[25] = 1;
    s.cursors.i64CursorPos[25] = -5;
    WaveformSection::Comment c;
    c.record.iRecordSize = sizeof(COMMENT_INFO);
    c.record.iPinned = 1;
    c.record.i64RegionStart = 10;
    c.record.i64RegionEnd = 20;
    c.record.iWindowWidth = 250;
    c.record.iWindowHeight = 200;
    c.record.iShown = 100;
    std::strcpy(c.record.szTitle, "Note 1");
    c.payload = QByteArray(1024, '\0');
    std::strcpy(c.payload.data(), "a description");
    WaveformSection::Comment pic = c;
    pic.record.iKind = 1;
    std::strcpy(pic.record.szTitle, "Picture 2");
    pic.payload.clear();
    s.comments = {c, pic};
    return s;
}

// records records at 10 ps steps (two equal neighbours), rows from the index.
inline void fill(WaveformStore &store, qint64 records, quint16 channels)
{
    store.SetGeometry(channels);
    const int bpr = store.BytesPerRow();
    std::vector<quint64> ts(static_cast<size_t>(records));
    std::vector<quint8> rows(static_cast<size_t>(records * bpr));
    for (qint64 i = 0; i < records; ++i) {
        ts[size_t(i)] = quint64(i == 2 ? 1 : i) * 10;
        for (int b = 0; b < bpr; ++b)
            rows[size_t(i * bpr + b)] = quint8(i * 13 + b);
    }
    QVERIFY(store.AppendRecords(ts.data(), rows.data(), records));
    QVERIFY(store.MapForReading());
}

inline void compareLabels(const WaveformSection::Label &a, const WaveformSection::Label &b)
{
    QCOMPARE(QByteArray(a.info.szLabelName), QByteArray(b.info.szLabelName));
    QCOMPARE(QByteArray(a.info.szDecodeName), QByteArray(b.info.szDecodeName));
    QCOMPARE(a.info.iLabelType, b.info.iLabelType);
    QCOMPARE(a.info.iChCount, b.info.iChCount);
    QCOMPARE(a.info.iColorIdx, b.info.iColorIdx);
    QCOMPARE(a.info.iHeight, b.info.iHeight);
    QCOMPARE(a.info.iValueType, b.info.iValueType);
    QCOMPARE(a.info.u32Flags, b.info.u32Flags);
    QCOMPARE(a.info.u64VoltPerDiv, b.info.u64VoltPerDiv);
    QCOMPARE(a.info.iDsoOffset, b.info.iDsoOffset);
    QCOMPARE(a.channels, b.channels);
    QCOMPARE(a.hasDecoder, b.hasDecoder);
    QVERIFY(a.decoder == b.decoder);
}

inline void compareSections(const WaveformSection &a, const WaveformSection &b)
{
    QCOMPARE(a.displayStart, b.displayStart);
    QCOMPARE(a.waveformEnd, b.waveformEnd);
    QCOMPARE(a.displayWidth, b.displayWidth);
    QCOMPARE(a.timeDivIndex, b.timeDivIndex);
    QCOMPARE(a.displayValue, b.displayValue);
    QCOMPARE(a.labelColumnRect, b.labelColumnRect);
    QCOMPARE(a.dividerRect, b.dividerRect);
    QCOMPARE(a.triggerTime, b.triggerTime);
    QCOMPARE(a.dsoDelay, b.dsoDelay);
    QCOMPARE(a.triggerValid, b.triggerValid);
    QCOMPARE(a.labelScrollOffset, b.labelScrollOffset);
    QCOMPARE(a.reportLabel, b.reportLabel);
    QCOMPARE(a.labels.size(), b.labels.size());
    for (int i = 0; i < a.labels.size(); ++i)
        compareLabels(a.labels[i], b.labels[i]);
    QCOMPARE(std::memcmp(&a.cursors, &b.cursors, sizeof(CURSOR_INFO)), 0);
    QCOMPARE(a.comments.size(), b.comments.size());
    for (int i = 0; i < a.comments.size(); ++i) {
        const COMMENT_INFO &x = a.comments[i].record;
        const COMMENT_INFO &y = b.comments[i].record;
        QCOMPARE(std::memcmp(&x, &y, offsetof(COMMENT_INFO, iPayloadSize)), 0);
        QCOMPARE(a.comments[i].payload, b.comments[i].payload);
    }
}

inline void compareStores(WaveformStore &a, WaveformStore &b)
{
    QCOMPARE(a.RecordCount(), b.RecordCount());
    QCOMPARE(a.BytesPerRow(), b.BytesPerRow());
    QCOMPARE(a.ChannelCapacity(), b.ChannelCapacity());
    const qint64 n = a.RecordCount();
    std::vector<quint64> ta(static_cast<size_t>(n)), tb(static_cast<size_t>(n));
    a.Timestamps()->CopyOut(0, ta.data(), n);
    b.Timestamps()->CopyOut(0, tb.data(), n);
    QVERIFY(ta == tb);
    const qint64 bytes = n * a.BytesPerRow();
    std::vector<quint8> ra(static_cast<size_t>(bytes)), rb(static_cast<size_t>(bytes));
    a.Rows()->CopyOut(0, ra.data(), bytes);
    b.Rows()->CopyOut(0, rb.data(), bytes);
    QVERIFY(ra == rb);
}

} // namespace SectionSamples
