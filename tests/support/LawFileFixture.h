#pragma once

// Old LAW waveform files made to order: every version text, both settings
// layouts, the five sample encodings, plain and segmented ("DFNT")
// oscilloscope blocks, channel items of every kind, and damage on request.
// Deterministic: random content comes from a seed.

#include <QByteArray>
#include <QPair>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <random>

namespace LawFixture {

// The seven known header texts (version codes 2, 4, 8, 16, 32, 64, 64).
inline QByteArray HeaderText(const char *version)
{
    QByteArray text = QByteArray("Zelto Instruments Co.  LAW ") + version;
    text.resize(32); // the terminating zero and nothing after it
    return text;
}

inline const QVector<QByteArray> &KnownVersions()
{
    static const QVector<QByteArray> versions = {"2.00", "2.01", "2.02", "2.03", "3.00", "3.01", "3.02"};
    return versions;
}

enum Encoding
{
    Packed = 0,
    Samples36 = 2,
    Samples8 = 3,
    Samples32 = 4,
    Pairs16 = 5
};

// A value that lasts periods sample periods (periods >= 1).
struct Run
{
    quint64 value;
    quint64 periods;
};

// A record of encoding 5.
struct Pair
{
    quint16 a;
    quint16 b;
    quint64 count;
};

struct Item
{
    qint32 channel = 0;
    qint32 busAttribute = 0;
    QByteArray name = "D0";
    QByteArray type; // "" / "LA" plain, "DSO..." oscilloscope, else a decoder name
    qint32 settings[3] = {0, 0, 0};
    quint16 decoderFlags = 0;
    qint32 colour = 0;
    qint32 kind = 1; // 1 one channel, 9999 closes a group, others add to it
    quint32 flags = 0;
    qint16 height = 0;
};

struct Scope
{
    bool present = false;
    qint32 dataType = 1;
    qint32 kind = 1; // of data type 1: 1 = 16-bit samples
    qint32 channels = 2;
    qint32 perChannel = 16;
    qint64 rate = 1000000000;
    double trigger = 50;
    quint32 mask = 0x3;
    bool segmented = false;
    int segments = 3;
    quint32 statedLength = 0; // header word 328; 0 = the data's length
    double levelOffset[12] = {};
    double levelScale[12] = {};
    double channelOffset[12] = {};
    QByteArray data; // decompressed; made from the seed when empty
};

struct Spec
{
    QByteArray version = "3.02"; // the header text's version
    QByteArray headerText;       // overrides the known text when set
    qint32 testWord = 0;         // header word 32
    quint32 areaLength = 0;      // header word 44
    quint64 rate = 100000000;    // settings 296 / 316
    qint64 cursors[5] = {10, 20, 30, 40, 50};
    qint64 trigger = 25;
    qint64 displayStart = 5;
    qint32 spanRightShift = 0;
    qint32 spanLeftShift = 2;
    qint32 compression = 2;
    qint32 encoding = Samples32;
    qint32 dataWord = 64;
    qint32 bitsPerWord = 64;
    qint32 bitsPerSample = 16;
    quint8 narrowWords = 0;
    qint64 triggerSamples = 25;      // header word 532 (3.0x)
    QByteArray samples;              // decompressed sample data
    quint32 statedSamplesLength = 0; // header word 60; 0 = the data's length
    bool breakSamples = false;       // the sample stream cut in half (a data error)
    QVector<Item> items = {Item()};
    Scope scope;

    bool Layout3() const { return version.startsWith('3'); }
};

// Where Build put the parts of a file.
struct Layout
{
    qint64 settings = 0;
    qint64 items = 0;
    qint64 scope = 0;
    qint64 samples = 0;
};

inline void PutU8(QByteArray &b, qint64 at, quint8 v)
{
    b[int(at)] = char(v);
}
template <typename T> void Put(QByteArray &b, qint64 at, T v)
{
    qToLittleEndian<T>(v, reinterpret_cast<uchar *>(b.data() + at));
}
inline void PutDouble(QByteArray &b, qint64 at, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    Put<quint64>(b, at, bits);
}
inline void Append64(QByteArray &b, quint64 v)
{
    const int at = b.size();
    b.resize(at + 8);
    Put<quint64>(b, at, v);
}
inline void Append32(QByteArray &b, quint32 v)
{
    const int at = b.size();
    b.resize(at + 4);
    Put<quint32>(b, at, v);
}

// A raw zlib stream of data.
inline QByteArray Deflate(const QByteArray &data, int level = 6)
{
    return qCompress(data, level).mid(4);
}

// Encoders of the sample data. Values are cut to the encoding's width;
// periods >= 1 and within the encoding's run field.
inline QByteArray EncodePacked(const QVector<quint64> &samples, int bitsPerWord, int bitsPerSample)
{
    QByteArray out;
    const int n = bitsPerWord / bitsPerSample;
    const quint64 mask = bitsPerSample == 64 ? ~quint64(0) : (quint64(1) << bitsPerSample) - 1;
    for (int i = 0; i < samples.size(); i += n) {
        quint64 word = 0;
        for (int k = 0; k < n && i + k < samples.size(); ++k)
            word |= (samples[i + k] & mask) << (k * bitsPerSample);
        Append64(out, word);
    }
    return out;
}

inline QByteArray Encode8(const QVector<Run> &runs)
{
    QByteArray out;
    for (const Run &r : runs) {
        const quint64 run = r.periods - 1;
        Append32(out, quint32(r.value & 0xFF) | quint32(run & 0xFF) << 8);
        quint64 rest = run >> 8;
        for (int piece = 0; piece < 3 && rest; ++piece) {
            const quint64 after = rest >> 16;
            Append32(out, (1u << 17) | quint32(rest & 0xFFFF) | (after && piece < 2 ? 1u << 16 : 0));
            rest = after;
        }
    }
    return out;
}

inline QByteArray Encode32(const QVector<Run> &runs)
{
    QByteArray out;
    for (const Run &r : runs) {
        const quint64 run = r.periods - 1;
        Append64(out, (r.value & 0xFFFFFFFFu) | (run & 3) << 32);
        if (run >> 2) {
            Append64(out, quint64(2) << 34 | ((run >> 2) & ((quint64(1) << 34) - 1)));
            if (run >> 36)
                Append64(out, quint64(3) << 34 | ((run >> 36) & ((quint64(1) << 25) - 1)));
        }
    }
    return out;
}

// periods with their low 18 bits not all 0 (the format adds 1 to that field).
inline QByteArray Encode36(const QVector<Run> &runs)
{
    QByteArray out;
    for (const Run &r : runs) {
        const quint64 low = (r.periods & 0x3FFFF) - 1;
        const quint64 mid = (r.periods >> 18) & 0x3FFF;
        const quint64 high = (r.periods >> 32) & 0x7FFFFFF;
        Append64(out, quint64(1) << 34 | (r.value & 0xFFFF) | low << 16);
        Append64(out, ((r.value >> 16) & 0xFFFFF) | mid << 20 | (high ? quint64(1) << 35 : 0));
        if (high)
            Append64(out, high);
    }
    return out;
}

// Every record with a second element carries the third (bits 10 and 11),
// so that the next record's first element is never taken for it.
inline QByteArray EncodePairs(const QVector<Pair> &pairs)
{
    QByteArray out;
    for (const Pair &p : pairs) {
        Append64(out, quint64(p.a) | quint64(p.b) << 16 | (p.count & 3) << 32);
        if (p.count >> 2) {
            Append64(out, quint64(2) << 34 | ((p.count >> 2) & ((quint64(1) << 34) - 1)) |
                              (p.count & (quint64(0xFFFFFF) << 36)));
            Append64(out, 0xC00);
        }
    }
    return out;
}

// Runs from a seed: values of valueBits bits, mostly changing, periods up to
// maxPeriods; Samples36 runs keep their low 18 bits above 0.
inline QVector<Run> RandomRuns(quint32 seed, int count, int valueBits, quint64 maxPeriods,
                               bool samples36 = false)
{
    std::mt19937_64 random(seed);
    const quint64 mask = valueBits == 64 ? ~quint64(0) : (quint64(1) << valueBits) - 1;
    QVector<Run> runs;
    quint64 value = random() & mask;
    for (int i = 0; i < count; ++i) {
        if (random() % 8 != 0)
            value = random() & mask;
        quint64 periods = 1 + random() % maxPeriods;
        if (random() % 16 == 0)
            periods = maxPeriods;
        if (samples36 && (periods & 0x3FFFF) == 0)
            periods |= 1;
        runs.append({value, periods});
    }
    return runs;
}

// The rows a store holds for runs: the first value at 0, a row at every
// change, and the closing row at the end.
inline QVector<QPair<quint64, quint64>> RowsOf(const QVector<Run> &runs, quint64 periodPs)
{
    QVector<QPair<quint64, quint64>> rows;
    if (runs.isEmpty())
        return rows;
    rows.append({0, runs.first().value});
    quint64 t = 0;
    quint64 last = runs.first().value;
    for (const Run &r : runs) {
        if (r.value != last)
            rows.append({t, r.value});
        last = r.value;
        t += r.periods * periodPs;
    }
    rows.append({t, last});
    return rows;
}

inline QByteArray SampleData(Encoding encoding, const QVector<Run> &runs, int bitsPerWord = 64,
                             int bitsPerSample = 16)
{
    switch (encoding) {
    case Packed: {
        QVector<quint64> samples;
        for (const Run &r : runs) {
            for (quint64 k = 0; k < r.periods; ++k)
                samples.append(r.value);
        }
        return EncodePacked(samples, bitsPerWord, bitsPerSample);
    }
    case Samples36:
        return Encode36(runs);
    case Samples8:
        return Encode8(runs);
    case Samples32:
        return Encode32(runs);
    case Pairs16: {
        // Runs of one value: count = (periods - 1) / 2, lasting 2 count + 1.
        QVector<Pair> pairs;
        for (const Run &r : runs)
            pairs.append({quint16(r.value), quint16(r.value), (r.periods - 1) / 2});
        return EncodePairs(pairs);
    }
    }
    return QByteArray();
}

inline QByteArray ScopeData(const Scope &scope, quint32 seed)
{
    if (!scope.data.isEmpty())
        return scope.data;
    const int bytesPerSample = scope.dataType == 0 ? 8 : scope.dataType == 1 && scope.kind != 1 ? 1 : 2;
    QByteArray data(scope.channels * scope.perChannel * bytesPerSample, '\0');
    std::mt19937 random(seed);
    for (char &c : data)
        c = char(random());
    return data;
}

// The oscilloscope block: one stream, or "DFNT", a byte and segments.
inline QByteArray ScopeBlock(const Scope &scope, const QByteArray &data)
{
    if (!scope.segmented)
        return Deflate(data);
    QByteArray block("DFNT");
    block.append('\1');
    const int piece = (data.size() + scope.segments - 1) / qMax(scope.segments, 1);
    for (int at = 0; at < data.size(); at += piece) {
        const QByteArray part = data.mid(at, piece);
        const QByteArray stream = Deflate(part);
        Append32(block, quint32(part.size()));
        Append32(block, quint32(stream.size()));
        block.append(stream);
    }
    return block;
}

constexpr qint64 kHeaderBytes = 1024;
constexpr qint64 kSettingsAreaBytes = 400;

// The file of spec. The header, the settings area, the channel items (and
// their end), the oscilloscope block and last the sample block.
inline QByteArray Build(const Spec &spec, Layout *layout = nullptr, quint32 seed = 1)
{
    QByteArray file(int(kHeaderBytes + kSettingsAreaBytes), '\0');
    const QByteArray text = spec.headerText.isNull() ? HeaderText(spec.version.constData()) : spec.headerText;
    std::memcpy(file.data(), text.constData(), size_t(qMin(32, text.size())));
    Put<qint32>(file, 32, spec.testWord);
    Put<quint32>(file, 44, spec.areaLength);
    Layout at;
    at.settings = kHeaderBytes;
    Put<qint32>(file, 40, qint32(at.settings));

    const qint64 s = at.settings;
    Put<qint32>(file, s + 24, spec.spanRightShift);
    Put<qint32>(file, s + 28, spec.spanLeftShift);
    Put<qint32>(file, s + 120, spec.compression);
    Put<qint32>(file, s + 128, spec.encoding);
    Put<qint32>(file, s + 132, spec.dataWord);
    Put<qint32>(file, s + 136, spec.bitsPerWord);
    Put<qint32>(file, s + 140, spec.bitsPerSample);
    if (spec.Layout3()) {
        const qint64 cursorAt[5] = {52, 60, 96, 104, 112};
        for (int k = 0; k < 5; ++k)
            Put<qint64>(file, s + cursorAt[k], spec.cursors[k]);
        Put<qint64>(file, s + 68, spec.trigger);
        Put<qint64>(file, s + 88, spec.displayStart);
        Put<qint64>(file, 532, spec.triggerSamples);
    } else {
        const qint64 cursorAt[5] = {52, 60, 100, 108, 116};
        for (int k = 0; k < 5; ++k)
            Put<qint32>(file, s + cursorAt[k], qint32(spec.cursors[k]));
        Put<qint32>(file, s + 68, qint32(spec.trigger));
        Put<qint32>(file, s + 16, qint32(spec.displayStart));
    }
    PutU8(file, s + 272, spec.narrowWords);
    Put<quint32>(file, s + 296, quint32(spec.rate));
    Put<quint32>(file, s + 316, quint32(spec.rate >> 32));

    at.items = file.size();
    Put<qint32>(file, 48, qint32(at.items));
    for (const Item &item : spec.items) {
        QByteArray b(100, '\0');
        Put<qint32>(b, 0, item.channel);
        Put<qint32>(b, 8, item.busAttribute);
        std::memcpy(b.data() + 12, item.name.constData(), size_t(qMin(32, item.name.size())));
        std::memcpy(b.data() + 44, item.type.constData(), size_t(qMin(16, item.type.size())));
        for (int k = 0; k < 3; ++k)
            Put<qint32>(b, 60 + 4 * k, item.settings[k]);
        Put<quint16>(b, 74, item.decoderFlags);
        Put<qint32>(b, 76, item.colour);
        Put<qint32>(b, 84, item.kind);
        Put<quint32>(b, 88, item.flags);
        Put<qint16>(b, 94, item.height);
        file.append(b);
    }
    file.append(QByteArray(100, '\0')); // kind 0 ends the list

    if (spec.scope.present) {
        const Scope &sc = spec.scope;
        const QByteArray data = ScopeData(sc, seed);
        const QByteArray block = ScopeBlock(sc, data);
        at.scope = file.size();
        file.append(block);
        Put<qint32>(file, 128, sc.dataType);
        for (int i = 0; i < 12; ++i) {
            PutDouble(file, 132 + 8 * i, sc.levelOffset[i]);
            PutDouble(file, 228 + 8 * i, sc.levelScale[i]);
            PutDouble(file, 580 + 8 * i, sc.channelOffset[i]);
        }
        Put<quint32>(file, 324, quint32(at.scope));
        Put<quint32>(file, 328, sc.statedLength ? sc.statedLength : quint32(data.size()));
        Put<quint32>(file, 332, quint32(block.size()));
        Put<qint32>(file, 392, sc.channels);
        Put<qint32>(file, 416, sc.kind);
        Put<qint32>(file, 420, sc.perChannel);
        Put<qint64>(file, 476, sc.rate);
        PutDouble(file, 484, sc.trigger);
        Put<quint32>(file, 504, sc.mask);
    }

    QByteArray stream = Deflate(spec.samples);
    if (spec.breakSamples)
        stream.truncate(stream.size() / 2);
    at.samples = file.size();
    Put<qint32>(file, 56, qint32(at.samples));
    Put<quint32>(file, 60,
                 spec.statedSamplesLength ? spec.statedSamplesLength : quint32(spec.samples.size()));
    Append32(file, quint32(stream.size()));
    file.append(stream);
    if (layout)
        *layout = at;
    return file;
}

// count bytes of the file flipped at places chosen by the seed.
inline QByteArray Flipped(QByteArray file, quint32 seed, int count)
{
    std::mt19937 random(seed);
    for (int i = 0; i < count && !file.isEmpty(); ++i) {
        const int at = int(random() % quint32(file.size()));
        file[at] = char(file[at] ^ char(1 + random() % 255));
    }
    return file;
}

} // namespace LawFixture
